// Time from opening the web page to its first frame and to the title screen, in Debian's headless
// chromium with the network slowed to a phone's (DevTools' network emulation), the cache off;
// the files sent as they are, then the program and text gzipped as a web server would.
// Usage: node --experimental-websocket bench/web/first_screen.mjs [SITE]   (default build/web)
import fs from 'node:fs';
import path from 'node:path';
import { DevTools, serve, startChromium } from '../../tests/web/devtools.mjs';

const site = process.argv[2] ?? 'build/web';
const networks = [
  { name: 'this machine', latency: 0, bitsPerSecond: 0 },
  { name: '4G (9 Mbit/s, 60 ms)', latency: 60, bitsPerSecond: 9e6 },
  { name: '3G (1.6 Mbit/s, 150 ms)', latency: 150, bitsPerSecond: 1.6e6 },
];

const index = JSON.parse(fs.readFileSync(path.join(site, 'packages.json'), 'utf8'));
const first = ['index.html', 'page.css', 'loader.js', 'icon.png', 'packages.json', 'glimmer-fete.js', 'glimmer-fete.wasm',
  `${index.first}.pack`].reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
const all = fs.readdirSync(site).reduce((sum, f) => sum + fs.statSync(path.join(site, f)).size, 0);
console.log(`first download ${(first / 1048576).toFixed(2)} MB of ${(all / 1048576).toFixed(2)} MB`);

for (const compress of [false, true]) {
const server = await serve(site, { compress });
console.log(compress ? 'program and text sent gzipped:' : 'sent as they are:');
for (const network of networks) {
  const browser = await startChromium(process.env.GLIMMER_CHROMIUM ?? 'chromium');
  const list = await (await fetch(browser.webSocketUrl.replace(/^ws:\/\/([^/]+).*/, 'http://$1/json/list'))).json();
  const page = await DevTools.connect(list.find((t) => t.type === 'page').webSocketDebuggerUrl);
  const ask = async (expression) =>
    (await page.send('Runtime.evaluate', { expression, returnByValue: true }).catch(() => ({ result: {} }))).result.value;
  const until = async (expression) => {
    const start = Date.now();
    while (!(await ask(`(() => { try { return !!(${expression}); } catch { return false; } })()`))) {
      if (Date.now() - start > 300000) throw new Error(`timed out: ${expression}`);
      await new Promise((resolve) => setTimeout(resolve, 20));
    }
  };
  await page.send('Page.enable');
  await page.send('Network.enable');
  await page.send('Network.setCacheDisabled', { cacheDisabled: true });
  await page.send('Emulation.setDeviceMetricsOverride', { width: 360, height: 640, deviceScaleFactor: 2, mobile: true });
  if (network.bitsPerSecond) {
    const bytes = network.bitsPerSecond / 8;
    await page.send('Network.emulateNetworkConditions',
      { offline: false, latency: network.latency, downloadThroughput: bytes, uploadThroughput: bytes / 4 });
  }
  const opened = Date.now();
  await page.send('Page.navigate', { url: server.url });
  await until('Module._glimmer_elapsed() > 0');
  const firstFrame = Date.now() - opened;
  await until('Module.ccall("glimmer_screen", "string", [], []) === "Main_Screen"');
  const title = Date.now() - opened;
  console.log(`  ${network.name}: first screen ${(firstFrame / 1000).toFixed(2)} s, title ${(title / 1000).toFixed(2)} s`);
  page.close();
  await browser.close();
}
server.close();
}
