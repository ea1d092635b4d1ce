// Packs the generated asset folder into the page's download packages and their index
// (packages.json): the first screens' package ("start": the menus' pictures, every sound but the
// music, every data file), one package of pictures per picture group of the phases, and the music.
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

// The picture group each picture comes from; the menus' pictures are the first screens'.
const packageOf = new Map();
for (const group of fs.readdirSync(pictureSources).sort()) {
  const list = path.join(pictureSources, group, 'pictures.json');
  if (!fs.existsSync(list)) continue;
  const name = group === 'menus' ? firstPackage : group;
  for (const picture of JSON.parse(fs.readFileSync(list, 'utf8')).pictures) {
    // A picture several groups make is needed as early as the earliest of them.
    if (!packageOf.has(picture.file) || name === firstPackage) packageOf.set(picture.file, name);
  }
}
for (const score of fs.readdirSync(musicSources)) {
  if (score.endsWith('.score')) packageOf.set(score.replace(/\.score$/, '.mp3'), 'music');
}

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
  const name = packageOf.get(file) ?? firstPackage;
  if (!packages.has(name)) packages.set(name, []);
  packages.get(name).push(file);
}

fs.mkdirSync(outDir, { recursive: true });
const index = { first: firstPackage, packages: [] };
// The first package, then the music (the title screen plays it), then the phases in the order a child meets them.
const order = [firstPackage, 'music', 'spa', 'makeup', 'princess', 'rooms'];
const names = [...packages.keys()].sort((a, b) => {
  const rank = (n) => (order.includes(n) ? order.indexOf(n) : order.length);
  return rank(a) - rank(b) || a.localeCompare(b);
});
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
