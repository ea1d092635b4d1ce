// Packs the generated asset folder into the page's download packages and their index
// (packages.json): the first screen's package ("start": the splash's pictures and every data
// file, which the engine reads at once), the other menus' pictures with the effects and voices
// ("menus"), one package of pictures per picture group of the phases, and the music.
// Usage: node web/pack.mjs ASSET_DIR PICTURE_SOURCES MUSIC_SOURCES OUT_DIR
import fs from 'node:fs';
import path from 'node:path';

const [assetDir, pictureSources, musicSources, outDir] = process.argv.slice(2);
if (!outDir) {
  console.error('usage: node pack.mjs ASSET_DIR PICTURE_SOURCES MUSIC_SOURCES OUT_DIR');
  process.exit(2);
}

const firstPackage = 'start';
// Files of the desktop install that the game never loads.
const notGame = new Set(['glimmer-fete.desktop', 'glimmer-fete.png']);

// The sources of the first screen's pictures: the splash, and the round fade out of it.
const firstScreenSources = new Set(['splash.svg', 'fade.svg']);
// The order the packages come in: the first, the title and phase chooser, the music (the title
// plays it), then the phases in the order a child meets them.
const order = [firstPackage, 'menus', 'music', 'spa', 'makeup', 'princess', 'rooms'];
const rank = (name) => (order.includes(name) ? order.indexOf(name) : order.length);

// Each picture's package: its picture group's.
const packageOf = new Map();
for (const group of fs.readdirSync(pictureSources).sort()) {
  const list = path.join(pictureSources, group, 'pictures.json');
  if (!fs.existsSync(list)) continue;
  for (const picture of JSON.parse(fs.readFileSync(list, 'utf8')).pictures) {
    const name = firstScreenSources.has(picture.svg) ? firstPackage : group;
    // A picture several groups make comes with the earliest of them.
    if (!packageOf.has(picture.file) || rank(name) < rank(packageOf.get(picture.file))) packageOf.set(picture.file, name);
  }
}
for (const score of fs.readdirSync(musicSources)) {
  if (score.endsWith('.score')) packageOf.set(score.replace(/\.score$/, '.mp3'), 'music');
}
// Pictures of no group (the skeleton's) and data files come first; effects and voices with the menus.
const defaultPackage = (file) => (file.endsWith('.mp3') ? 'menus' : firstPackage);

// Width and height from a PNG's header, so a picture still on its way can be laid out.
function pngSize(bytes) {
  const signature = '89504e470d0a1a0a';
  if (bytes.length < 24 || bytes.subarray(0, 8).toString('hex') !== signature) return [0, 0];
  return [bytes.readUInt32BE(16), bytes.readUInt32BE(20)];
}

const packages = new Map();
for (const file of fs.readdirSync(assetDir).sort()) {
  const full = path.join(assetDir, file);
  if (notGame.has(file) || !fs.statSync(full).isFile()) continue;
  const name = packageOf.get(file) ?? defaultPackage(file);
  if (!packages.has(name)) packages.set(name, []);
  packages.get(name).push(file);
}

fs.mkdirSync(outDir, { recursive: true });
const index = { first: firstPackage, packages: [] };
const names = [...packages.keys()].sort((a, b) => rank(a) - rank(b) || a.localeCompare(b));
for (const name of names) {
  const parts = [];
  const files = [];
  let offset = 0;
  for (const file of packages.get(name)) {
    const bytes = fs.readFileSync(path.join(assetDir, file));
    const [width, height] = file.endsWith('.png') ? pngSize(bytes) : [0, 0];
    files.push([file, offset, bytes.length, width, height]);
    parts.push(bytes);
    offset += bytes.length;
  }
  const packFile = `${name}.pack`;
  fs.writeFileSync(path.join(outDir, packFile), Buffer.concat(parts));
  index.packages.push({ name, file: packFile, bytes: offset, files });
}
fs.writeFileSync(path.join(outDir, 'packages.json'), JSON.stringify(index));
for (const p of index.packages) console.log(`pack: ${p.name} ${p.files.length} files, ${(p.bytes / 1024).toFixed(0)} KB`);
