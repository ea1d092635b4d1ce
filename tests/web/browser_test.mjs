// Plays the web build in Debian's headless chromium as a child on a phone would: the page served
// on 127.0.0.1, a phone-sized touch screen, taps as touch events. The splash and the title must
// look as the headless desktop game draws them at the same game time, and each screen waits for
// its package of pictures under a progress bar; a tap on play reaches the phase chooser and
// starts the sound; the spa looks as on the desktop; sharing downloads the picture; Escape and
// the browser's back button are the back key; a language picked survives a reload; the console
// shows no error.
// Usage: node --experimental-websocket browser_test.mjs SITE DESKTOP_PROGRAM ASSET_DIR OUT_DIR
// Exits 77 (skipped) when SITE holds no web build.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { DevTools, differingShare, readPng, serve, startChromium } from './devtools.mjs';

const [site, desktopProgram, assetDir, outDir] = process.argv.slice(2);
const kSkipped = 77;
if (!site || !fs.existsSync(path.join(site, 'glimmer-fete.wasm'))) {
  console.log(`web build not configured: no ${site}/glimmer-fete.wasm (scripts/web.sh builds it); skipped`);
  process.exit(kSkipped);
}
fs.mkdirSync(outDir, { recursive: true });

const phone = { width: 360, height: 640, deviceScaleFactor: 2 };
// A screen may differ from the desktop's in this share of its pixels: the browser's GL may draw
// edges a little differently. (Both run on the same 1/60 s steps, so frames are the same moments.)
const kTolerance = 0.01;
const kSplashAt = 1.0;
const kTitleAt = 7.0; // the title's buttons have come in
const kTitleTouchesOn = 2.0 + 3.0; // the splash, then the title's own wait
const kLevelTouchesOn = 3.5;
const kLevelBackKeyOn = 3.0;
const kSpaSettle = 3.0; // past the round fade, and past its back key's wait
const kSpaTouchesOn = 5.0;
const kFrame = 1 / 60;

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) ++failures;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const server = await serve(site);
const browser = await startChromium(process.env.GLIMMER_CHROMIUM ?? 'chromium');
const listUrl = browser.webSocketUrl.replace(/^ws:\/\/([^/]+).*/, 'http://$1/json/list');
// Downloads land in a folder of the test's own.
const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmer-downloads-'));
const browserSession = await DevTools.connect(browser.webSocketUrl);
await browserSession.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
const page = await DevTools.connect((await (await fetch(listUrl)).json()).find((t) => t.type === 'page').webSocketDebuggerUrl);

const errors = [];
const consoleLines = [];
page.on('Runtime.exceptionThrown', (e) => errors.push(`exception: ${e.exceptionDetails.exception?.description ?? e.exceptionDetails.text}`));
page.on('Runtime.consoleAPICalled', (e) => {
  const text = e.args.map((a) => a.value ?? a.description ?? '').join(' ');
  consoleLines.push(text);
  if (e.type === 'error' || e.type === 'assert') errors.push(`console.${e.type}: ${text}`);
});
page.on('Log.entryAdded', (e) => {
  if (e.entry.level === 'error') errors.push(`browser: ${e.entry.text} ${e.entry.url ?? ''}`);
});

async function evaluate(expression) {
  const result = await page.send('Runtime.evaluate', { expression, returnByValue: true });
  if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.text}`);
  return result.result.value;
}

async function waitFor(what, expression, timeoutMs = 30000) {
  const start = Date.now();
  // A page being reloaded answers nothing for a moment: that is a no as well.
  const ask = () => evaluate(`(() => { try { return !!(${expression}); } catch { return false; } })()`).catch(() => false);
  while (!(await ask())) {
    if (Date.now() - start > timeoutMs) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

const gameTime = () => evaluate('Module._glimmer_elapsed()');
const soundState = () => evaluate('Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none"');
const waitForGameTime = (seconds) =>
  waitFor(`game time ${seconds} s`, `Module._glimmer_elapsed && Module._glimmer_elapsed() >= ${seconds}`, 60000);
const waitForScreen = (name, timeoutMs = 30000) =>
  waitFor(`the screen ${name}`, `Module.ccall("glimmer_screen", "string", [], []) === ${JSON.stringify(name)}`, timeoutMs);

// True once the game has logged `line` (waiting up to 10 s).
async function logged(line) {
  const start = Date.now();
  while (!consoleLines.includes(line) && Date.now() - start < 10000) await sleep(50);
  return consoleLines.includes(line);
}

// The page point (CSS pixels) of the design point (x, y) of the 768 × 1024 page, origin bottom-left.
async function toPage(x, y) {
  const [left, top, width, height] = await evaluate(
    '(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()');
  return { x: left + (x / 768) * width, y: top + (1 - y / 1024) * height };
}

// Every finger down and up with the game frame that takes it, for the desktop to make the same.
const touches = [];
// The game frame that is next to run at game time `seconds` (frames are 1/60 s steps).
const frameAt = (seconds) => Math.round(seconds / kFrame);
// A time in a desktop script for "before frame n": the script runs an event before the first
// frame whose time has come, so half a step early names the frame without rounding doubt.
const scriptTime = (frame) => ((frame - 0.5) * kFrame).toFixed(6);

// A finger on the design point (x, y).
async function tap(x, y) {
  touches.push({ frame: frameAt(await gameTime()), command: `down ${x} ${y}` });
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ ...(await toPage(x, y)), id: 1 }] });
  await sleep(50);
  touches.push({ frame: frameAt(await gameTime()), command: `up ${x} ${y}` });
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

// The mouse's left button pressed and let go on the design point (x, y).
async function click(x, y) {
  const point = await toPage(x, y);
  for (const type of ['mousePressed', 'mouseReleased'])
    await page.send('Input.dispatchMouseEvent', { type, ...point, button: 'left', clickCount: 1 });
}

async function screenshot(name) {
  const { data } = await page.send('Page.captureScreenshot', { format: 'png' });
  const file = path.join(outDir, name);
  fs.writeFileSync(file, Buffer.from(data, 'base64'));
  return file;
}

// A screenshot and the game times between which its frame was drawn (the game runs on while
// the browser takes it).
async function capture(name) {
  const from = await gameTime();
  const file = await screenshot(`web-${name}.png`);
  return { name, file, from, to: await gameTime() };
}

// The desktop game headless at the same output size, given the same touches in the same frames:
// its screenshots of the frames from game time `from` to `to` (half a second of them at most).
function desktopScreenshots(name, from, to) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'glimmer-desktop-'));
  const files = [];
  const lines = touches.filter((t) => t.frame <= frameAt(from)).map((t) => `${scriptTime(t.frame)} ${t.command}`);
  for (let frame = frameAt(from); frame <= frameAt(to) + 1 && files.length < 30; ++frame) {
    files.push(path.join(outDir, `desktop-${name}-${files.length}.png`));
    lines.push(`${scriptTime(frame)} screenshot ${files.at(-1)}`);
  }
  fs.writeFileSync(path.join(folder, 'play.txt'), lines.join('\n') + '\n');
  const size = `${phone.width * phone.deviceScaleFactor}x${phone.height * phone.deviceScaleFactor}`;
  execFileSync(desktopProgram, ['--headless', '--size', size, '--assets', assetDir, '--data', path.join(folder, 'data'),
    '--language', 'en', '--script', path.join(folder, 'play.txt')], { stdio: ['ignore', 'ignore', 'inherit'] });
  fs.rmSync(folder, { recursive: true, force: true });
  return files;
}

// The share of pixels the web screenshot differs in from the closest of the desktop's frames.
function checkAsDesktop(shot) {
  const web = readPng(fs.readFileSync(shot.file));
  const shares = desktopScreenshots(shot.name, shot.from, shot.to)
    .map((file) => differingShare(web, readPng(fs.readFileSync(file))));
  const share = Math.min(...shares);
  check(share <= kTolerance, `the ${shot.name} as the desktop draws it (${(share * 100).toFixed(2)} % of the pixels differ)`);
}

try {
  await page.send('Runtime.enable');
  await page.send('Log.enable');
  await page.send('Page.enable');
  await page.send('Emulation.setDeviceMetricsOverride', { ...phone, mobile: true });
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  // The title's and the spa's packages are held back, to see the game wait for each.
  const held = new Map();
  page.on('Fetch.requestPaused', (e) => held.set(path.basename(new URL(e.request.url).pathname), e.requestId));
  const release = (file) => page.send('Fetch.continueRequest', { requestId: held.get(file) });
  await page.send('Fetch.enable', { patterns: ['*/menus.pack', '*/spa.pack'].map((urlPattern) => ({ urlPattern })) });
  const gameWaits = async (what) => {
    await waitFor(`the progress bar over ${what}`, '!document.getElementById("loading").hidden', 10000);
    const since = await gameTime();
    await sleep(500);
    return (await gameTime()) === since;
  };

  const opened = Date.now();
  await page.send('Page.navigate', { url: server.url });
  await waitFor('the first frame', 'Module._glimmer_elapsed && Module._glimmer_elapsed() > 0', 60000);
  const firstScreenMs = Date.now() - opened;
  check(consoleLines.some((l) => l.includes('page: drawing with gles2')),
    'the page draws with the GL ES 2 renderer over WebGL');
  const canvas = await evaluate('(() => { const c = document.getElementById("canvas"); const r = c.getBoundingClientRect(); return [r.width, r.height, c.width, c.height]; })()');
  check(canvas.join() === [phone.width, phone.height, phone.width * phone.deviceScaleFactor, phone.height * phone.deviceScaleFactor].join(),
    `the canvas fills the phone's screen at its pixel density (${canvas.join(', ')})`);
  const index = JSON.parse(fs.readFileSync(path.join(site, 'packages.json'), 'utf8'));
  const firstFiles = ['index.html', 'page.css', 'loader.js', 'icon.png', 'packages.json', 'glimmer-fete.js',
    'glimmer-fete.wasm', `${index.first}.pack`];
  const firstBytes = firstFiles.reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
  console.log(`first screen ${firstScreenMs} ms after opening the page (served from this machine); ` +
    `first download ${(firstBytes / 1048576).toFixed(2)} MB`);

  // The splash, then the title, each beside the desktop's pictures of the same game time. The
  // splash shows before the title's package is there; the title waits for it.
  await waitForGameTime(kSplashAt);
  const splash = await capture('splash');
  check(held.has('menus.pack') && (await gameWaits('the splash')), 'the splash waits for the title\'s package');
  await screenshot('web-waiting-for-title.png');
  await release('menus.pack');
  await waitForScreen('Main_Screen');
  await waitForGameTime(kTitleAt);
  const title = await capture('title');
  checkAsDesktop(splash);
  checkAsDesktop(title);

  // Sound waits for the first touch, which starts it.
  check((await soundState()) === 'suspended', `no sound before the first touch (${await soundState()})`);
  await waitForGameTime(kTitleTouchesOn + 0.2);
  await tap(617, 370); // play
  await waitForScreen('Level_Screen', 15000);
  check(true, 'a tap on play reaches the phase chooser');
  await waitFor('the sound', 'Module.SDL2.audioContext.state === "running"', 5000).catch(() => {});
  check((await soundState()) === 'running', `sound after the first touch (${await soundState()})`);
  // What the mixer last handed the browser: the music, not silence.
  const sounding = 'Module.SDL2.audio.currentOutputBuffer.getChannelData(0).some((v) => v !== 0)';
  check(await waitFor('music', sounding, 10000).then(() => true, () => false), 'the music plays');

  // The spa waits for its pictures, under the progress bar, and starts once they are there.
  const levelSince = await gameTime();
  await waitForGameTime(levelSince + kLevelTouchesOn + 0.2);
  await screenshot('web-levels.png');
  await tap(245, 610); // the spa
  check(held.has('spa.pack') && (await gameWaits('the phase chooser')), 'the spa waits for its package');
  await screenshot('web-waiting-for-spa.png');
  await release('spa.pack');
  await page.send('Fetch.disable');
  await waitForScreen('SpaView', 15000);
  check(await evaluate('document.getElementById("loading").hidden'), 'the progress bar goes once the package is there');
  const spaSince = await gameTime();
  await waitForGameTime(spaSince + kSpaSettle);
  checkAsDesktop(await capture('spa'));

  // Sharing from the settings panel downloads the picture (headless chromium has no share sheet).
  await waitForGameTime(spaSince + kSpaTouchesOn + 0.2);
  await tap(90, 950); // the settings panel
  await sleep(1000);
  await tap(550, 950); // share
  const shared = path.join(downloads, 'Image_Save.png');
  const start = Date.now();
  while (!fs.existsSync(shared) && Date.now() - start < 10000) await sleep(100);
  const picture = fs.existsSync(shared) ? readPng(fs.readFileSync(shared)) : null;
  check(picture && picture.width > 0 && picture.height > picture.width, `sharing downloads the picture${picture ? ` (${picture.width} × ${picture.height})` : ''}`);
  await tap(90, 950); // the panel closes
  await sleep(1000);

  // Escape and the browser's back button are the back key: back to the phase chooser, then
  // to the title.
  await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
  await page.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 });
  await waitForScreen('Level_Screen', 10000);
  check(true, 'Escape is the back key');
  await waitForGameTime((await gameTime()) + kLevelBackKeyOn + 0.2);
  await evaluate('history.back()');
  await waitForScreen('Main_Screen', 10000);
  check(true, 'the browser back button is the back key');

  // A language picked on the title (the mouse opens the list) is there again after a reload.
  await waitForGameTime((await gameTime()) + kTitleTouchesOn - 2.0 + 0.2);
  await click(83, 735); // the language button
  await sleep(1500);
  await screenshot('web-languages.png');
  await tap(580, 820); // the third language, German
  const picked = 'LanguageID IsLocalAppLanguage true 2';
  check(await logged(picked), 'the language pick is stored');
  await waitFor('the storage write', '!Module.glimmerStorage || !Module.glimmerStorage.busy', 10000);
  consoleLines.length = 0;
  await page.send('Page.reload');
  await waitForScreen('Main_Screen', 60000);
  check(await logged(picked), 'the language pick survives a reload');
  await waitForGameTime(kTitleAt);
  await screenshot('web-title-after-reload.png');

  check(errors.length === 0, `no error in the console${errors.length ? ':\n  ' + errors.join('\n  ') : ''}`);
} catch (error) {
  console.log(`FAILED: ${error.message}`);
  ++failures;
} finally {
  page.close();
  browserSession.close();
  await browser.close();
  fs.rmSync(downloads, { recursive: true, force: true });
  server.close();
}
console.log(`screenshots in ${outDir}`);
process.exit(failures ? 1 : 0);
