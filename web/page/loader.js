// Loads the game into the page: the program (.wasm) and the first screens' package with a
// progress bar, then the program starts; the other packages follow in the background, and one a
// screen asks for (Module.glimmerPackages.want) is fetched at once, under the progress bar.
'use strict';
(function () {
  const assetRoot = '/assets/';
  const program = 'glimmer-fete';
  const overlay = document.getElementById('loading');
  const bar = document.getElementById('loading-bar');
  const text = document.getElementById('loading-text');

  // name → { info, bytes (while the program is not running), promise, done }
  const packages = new Map();
  // file name → its package, for files still on their way
  const packageOfFile = new Map();
  let fileSystemReady = false;

  function showProgress(received, total, label) {
    overlay.hidden = false;
    const share = total > 0 ? Math.min(1, received / total) : 0;
    bar.style.width = (share * 100).toFixed(1) + '%';
    overlay.setAttribute('aria-valuenow', String(Math.round(share * 100)));
    text.textContent = label;
  }

  function fail(what, error) {
    console.error(`glimmer-fete: cannot download ${what}: ${error}`);
    overlay.hidden = false;
    text.textContent = 'The game could not be downloaded. Reload the page to try again.';
  }

  // The whole body of `url`; `progress(bytesSoFar, bytesInAll)` is told as it comes (bytes in
  // all is 0 when the server does not say). A phone's connection drops now and then: a failed
  // download is tried twice more before it counts as failed.
  async function download(url, progress, tries = 3) {
    for (let attempt = 1; ; ++attempt) {
      try {
        return await downloadOnce(url, progress);
      } catch (error) {
        if (attempt >= tries) throw error;
        await new Promise((resolve) => setTimeout(resolve, 1000 * attempt));
      }
    }
  }

  async function downloadOnce(url, progress) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
    const total = Number(response.headers.get('Content-Length')) || 0;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      progress(received, total);
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  function writeFiles(entry) {
    const FS = Module.FS;
    for (const [name, offset, length] of entry.info.files) {
      FS.writeFile(assetRoot + name, entry.bytes.subarray(offset, offset + length));
      packageOfFile.delete(name);
    }
    entry.bytes = null;
    entry.done = true;
  }

  function arrived(entry) {
    if (!fileSystemReady) return; // written with the others before the program starts
    writeFiles(entry);
    Module.ccall('glimmer_package_arrived', null, ['string'], [entry.info.name]);
  }

  function fetchPackage(name, progress) {
    const entry = packages.get(name);
    if (!entry.promise) {
      entry.promise = download(entry.info.file, (n) => entry.listeners.forEach((f) => f(n)))
        .then((bytes) => {
          entry.bytes = bytes;
          arrived(entry);
        })
        .catch((error) => fail(`the package "${name}"`, error));
    }
    if (progress) entry.listeners.push(progress);
    return entry.promise;
  }

  // A screen waits for this package: fetch it now and show how far it has come.
  function want(name) {
    const entry = packages.get(name);
    if (!entry || entry.done || entry.wanted) return;
    entry.wanted = true;
    const label = 'Loading…';
    showProgress(0, entry.info.bytes, label);
    fetchPackage(name, (n) => showProgress(n, entry.info.bytes, label)).then(() => {
      if ([...packages.values()].every((e) => !e.wanted || e.done)) overlay.hidden = true;
    });
  }

  async function backgroundPackages(index) {
    for (const info of index.packages) {
      if (info.name !== index.first) await fetchPackage(info.name);
    }
  }

  async function start() {
    const index = await (await fetch('packages.json')).json();
    for (const info of index.packages) {
      packages.set(info.name, { info, bytes: null, promise: null, done: false, wanted: false, listeners: [] });
      for (const [name, , , width, height] of info.files) packageOfFile.set(name, { package: info.name, width, height });
    }
    const first = packages.get(index.first);

    // The program and the first package come together under one bar. (A server that sends the
    // program compressed gives its compressed size: the bar then fills a little early.)
    let programSoFar = 0;
    let programBytes = 0;
    let packageSoFar = 0;
    const update = () => showProgress(programSoFar + packageSoFar, programBytes + first.info.bytes, 'Loading…');
    update();
    const [wasm] = await Promise.all([
      download(program + '.wasm', (n, total) => { programSoFar = n; programBytes = total; update(); }),
      fetchPackage(index.first, (n) => { packageSoFar = n; update(); }),
    ]);

    window.Module = {
      canvas: document.getElementById('canvas'),
      wasmBinary: wasm.buffer,
      // The engine's log is information, not a warning: it goes to the console's plain log.
      print: (line) => console.log(line),
      printErr: (line) => console.log(line),
      glimmerPackages: {
        pending(path) {
          if (!path.startsWith(assetRoot)) return null;
          return packageOfFile.get(path.slice(assetRoot.length)) || null;
        },
        want,
      },
      preRun: [() => {
        Module.FS.mkdirTree(assetRoot);
        fileSystemReady = true;
        for (const entry of packages.values()) if (entry.bytes) writeFiles(entry);
      }],
      postRun: [() => {
        overlay.hidden = true;
        backgroundPackages(index);
      }],
      onAbort: (what) => console.error(`glimmer-fete: stopped: ${what}`),
      // The program could not start drawing (the reason is in the log).
      glimmerCannotDraw: () => {
        overlay.hidden = false;
        bar.parentElement.hidden = true;
        text.textContent = 'This browser cannot show the game.';
      },
    };
    const script = document.createElement('script');
    script.src = program + '.js';
    script.onerror = () => fail('the program', script.src);
    document.body.appendChild(script);
  }

  start().catch((error) => fail('the game', error));
})();
