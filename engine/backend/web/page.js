// The page around the game: downloads the game and its first asset package with a progress bar,
// starts it in a canvas that fills the screen in portrait, feeds it touch, mouse, back and
// visibility, and then downloads the later stages in the background.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');

  // The framebuffer: 540 wide with the screen's portrait aspect, or ?size=WxH.
  function frameSize() {
    const asked = /^(\d{2,4})x(\d{2,4})$/.exec(params.get('size') || '');
    if (asked) return [Number(asked[1]), Number(asked[2])];
    const aspect = window.innerHeight / Math.max(1, window.innerWidth);
    if (aspect < 1.5 || aspect > 2.4) return [540, 960];
    return [540, 2 * Math.round((540 * aspect) / 2)];
  }
  const [width, height] = frameSize();
  canvas.width = width;
  canvas.height = height;

  function fit() {
    const scale = Math.min(window.innerWidth / canvas.width, window.innerHeight / canvas.height);
    canvas.style.width = Math.floor(canvas.width * scale) + 'px';
    canvas.style.height = Math.floor(canvas.height * scale) + 'px';
  }
  window.addEventListener('resize', fit);
  fit();

  // The safe area's top and bottom (where they overlap the canvas) as framebuffer pixels for the
  // game, again whenever the window changes; a phone turned sideways shows the prompt to turn it
  // back and pauses the game meanwhile.
  const safe = document.getElementById('safe');
  const turn = document.getElementById('turn');
  function insets() {
    if (!window.Module || !Module.calledRun) return;
    const style = getComputedStyle(safe);
    const box = canvas.getBoundingClientRect();
    const scale = canvas.height / Math.max(1, box.height);
    const top = Math.max(0, parseFloat(style.paddingTop) - box.top);
    const bottom = Math.max(0, parseFloat(style.paddingBottom) - (window.innerHeight - box.bottom));
    Module._PageInsets(Math.ceil(top * scale), Math.ceil(bottom * scale));
    const sideways = getComputedStyle(turn).display !== 'none';
    Module._PageHidden(sideways || document.hidden || Module.savesBlocked ? 1 : 0);
  }
  window.addEventListener('resize', insets);
  window.addEventListener('orientationchange', insets);

  // Downloads with progress shared by every file of the first download.
  const progress = { loaded: 0, total: 0 };
  function showProgress() {
    const share = progress.total > 0 ? Math.min(1, progress.loaded / progress.total) : 0;
    fill.style.width = (100 * share).toFixed(1) + '%';
    status.textContent = 'Loading ' + Math.round(100 * share) + ' %';
  }
  async function download(url, counted) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const size = Number(response.headers.get('Content-Length')) || 0;
    if (counted) progress.total += size;
    const reader = response.body.getReader();
    const chunks = [];
    let received = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      received += value.length;
      if (counted) {
        progress.loaded += value.length;
        showProgress();
      }
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // The large downloads come gzip-compressed whatever the host: FILE.gz, unpacked here (off the main
  // thread, as a stream) where the browser can, else FILE as it is.
  const packed = typeof DecompressionStream === 'function' && typeof Worker === 'function';
  const named = (file) => (packed ? file + '.gz' : file);
  const INFLATE = "onmessage = async (event) => {" +
    "  const stream = new Blob([event.data]).stream().pipeThrough(new DecompressionStream('gzip'));" +
    "  const bytes = await new Response(stream).arrayBuffer();" +
    "  postMessage(bytes, [bytes]);" +
    "};";
  const inflater = URL.createObjectURL(new Blob([INFLATE], { type: 'text/javascript' }));
  // Inflated in a worker of its own: megabytes of it on the page's thread would hold up frames.
  async function unpacked(bytes) {
    if (!packed) return bytes;
    const inflating = new Worker(inflater);
    try {
      return await new Promise((resolve, reject) => {
        inflating.onmessage = (event) => resolve(new Uint8Array(event.data));
        inflating.onerror = (event) => reject(new Error('cannot unpack: ' + event.message));
        inflating.postMessage(bytes.buffer, [bytes.buffer]);
      });
    } finally {
      inflating.terminate();
    }
  }

  // A package: [uint32 index length][index JSON: [[path, size], ...]][the files' bytes].
  function unpack(bytes) {
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const length = view.getUint32(0, true);
    const index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + length)));
    const files = [];
    let at = 4 + length;
    for (const [path, size] of index) {
      files.push([path, bytes.subarray(at, at + size)]);
      at += size;
    }
    return files;
  }

  // Only the first finger (or the mouse button) is the pointer, in framebuffer pixels from the
  // bottom-left corner.
  let pointer = null;
  function position(event) {
    const box = canvas.getBoundingClientRect();
    return [((event.clientX - box.left) * canvas.width) / box.width,
            ((box.bottom - event.clientY) * canvas.height) / box.height];
  }
  function send(kind, event) {
    const [x, y] = position(event);
    Module._PagePointer(kind, x, y);
  }
  function listen() {
    canvas.addEventListener('pointerdown', (event) => {
      event.preventDefault();
      if (pointer !== null || (event.pointerType === 'mouse' && event.button !== 0)) return;
      pointer = event.pointerId;
      canvas.setPointerCapture(event.pointerId);
      send(0, event);
    });
    canvas.addEventListener('pointermove', (event) => {
      if (event.pointerId === pointer) send(1, event);
    });
    const release = (event) => {
      if (event.pointerId !== pointer) return;
      send(2, event);
      pointer = null;
    };
    canvas.addEventListener('pointerup', release);
    canvas.addEventListener('pointercancel', release);
    canvas.addEventListener('contextmenu', (event) => event.preventDefault());
    window.addEventListener('keydown', (event) => {
      if (event.key === 'Escape' && !event.repeat) Module._PageBack();
    });
    // The browser's back button is the back key: an entry of our own stays on top of the history.
    history.pushState({ scrapbeat: true }, '');
    window.addEventListener('popstate', () => {
      history.pushState({ scrapbeat: true }, '');
      Module._PageBack();
    });
    document.addEventListener('visibilitychange', insets);
    window.addEventListener('pagehide', () => Module._PageHidden(1));
    window.addEventListener('pageshow', insets);
  }

  async function start() {
    const [wasm, first] = await Promise.all([download(named('scrapbeat.wasm'), true).then(unpacked),
                                             download(named('first.pack'), true).then(unpacked)]);
    worker = keepOffline();
    window.Module = {
      canvas: canvas,
      wasmBinary: wasm,
      firstFiles: unpack(first),
      arguments: ['--assets', '/assets', '--data-dir', '/data', '--size', width + 'x' + height],
      onFirstFrame: () => {
        loading.style.display = 'none';
      },
      onRuntimeInitialized: () => {
        setTimeout(insets, 0);
        Module._PageAssetsArriving(1);
        Module._PageAssetsProgress(-1, 0);
        listen();
        loadRest();
      },
      // Leaving ends the game as a phone app's end: a small goodbye that plays again on a tap.
      onQuit: () => {
        const goodbye = document.getElementById('goodbye');
        goodbye.style.display = 'flex';
        document.getElementById('play-again').onclick = () => location.reload();
      },
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    const script = document.createElement('script');
    script.src = 'scrapbeat.js';
    document.body.appendChild(script);
  }

  // The later package's files go into the game's folder a few at a time between frames, so that no
  // frame waits for all of them.
  async function addInSlices(files) {
    const SLICE = 1 << 18;
    for (let at = 0; at < files.length;) {
      let bytes = 0;
      const slice = [];
      while (at < files.length && (slice.length === 0 || bytes < SLICE)) {
        bytes += files[at][1].length;
        slice.push(files[at++]);
      }
      Module.addAssetFiles(slice);
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    }
  }

  // The later stages arrive while the first is played; a level that needs them waits for them on
  // the game's loading screen, which shows how far the download has come. A cut or failed download
  // is tried again with a growing pause (at once when the browser is back online), asking only for
  // the bytes still missing when the server can send a part.
  async function loadRest() {
    await worker;
    const chunks = [];
    let received = 0;
    let total = 0;
    let pause = 1000;
    const report = (offline) =>
      Module._PageAssetsProgress(total > 0 ? Math.floor((100 * received) / total) : -1, offline ? 1 : 0);
    for (;;) {
      try {
        const headers = received > 0 ? { Range: 'bytes=' + received + '-' } : {};
        const response = await fetch(named('rest.pack'), { headers: headers });
        if (response.status === 200 && received > 0) {
          chunks.length = 0;
          received = 0;
        } else if (!response.ok) {
          throw new Error('HTTP ' + response.status);
        }
        if (response.status === 200) total = Number(response.headers.get('Content-Length')) || 0;
        report(false);
        const reader = response.body.getReader();
        for (;;) {
          const { done, value } = await reader.read();
          if (done) break;
          chunks.push(value);
          received += value.length;
          pause = 1000;
          report(false);
        }
        if (total > 0 && received < total) throw new Error('cut after ' + received + ' of ' + total + ' bytes');
        break;
      } catch (error) {
        console.warn('The later stages are not downloaded yet (' + error.message + '); trying again');
        report(!navigator.onLine);
        await new Promise((resolve) => {
          const again = () => {
            window.removeEventListener('online', again);
            clearTimeout(timer);
            resolve();
          };
          const timer = setTimeout(again, pause);
          window.addEventListener('online', again);
        });
        pause = Math.min(2 * pause, 30000);
      }
    }
    const bytes = new Uint8Array(received);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    await addInSlices(unpack(await unpacked(bytes)));
    Module._PageAssetsArriving(0);
  }

  // The service worker keeps the game for offline starts. It is registered once the first downloads
  // are in (its install then finds them in the browser's cache rather than downloading them a second
  // time beside the page), and the later download waits (a few seconds at most) until the worker
  // serves this page, so that the worker keeps the package too.
  let worker = Promise.resolve();
  function keepOffline() {
    return new Promise((resolve) => {
      if (!('serviceWorker' in navigator) || location.protocol === 'file:') return resolve();
      if (navigator.serviceWorker.controller) return resolve();
      navigator.serviceWorker.addEventListener('controllerchange', resolve);
      setTimeout(resolve, 8000);
      // A worker already active that does not serve this page (a forced reload) is not waited for.
      navigator.serviceWorker.register('sw.js').then((registration) => {
        if (registration.active) resolve();
      }).catch((error) => {
        console.warn('The game cannot be kept for offline play: ' + error.message);
        resolve();
      });
    });
  }

  // Asks the browser to keep the saves under storage pressure (it decides; nothing changes if not).
  if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});

  // One tab plays at a time, so that a tab with an older record never saves over a newer one. The
  // game starts in a tab only once it holds the lock (and so reads the newest saves); a second tab
  // says that Scrapbeat is open elsewhere and can take over, and the tab it took over from stops
  // saving and pausing, offering to take the game back (a reload, which reads the saves again).
  const elsewhere = document.getElementById('elsewhere');
  function playHere() {
    return new Promise((resolve) => {
      const hold = (lock) => {
        if (!lock) return null;
        elsewhere.style.display = 'none';
        resolve();
        return new Promise(() => {});
      };
      const lost = () => {
        if (window.Module) {
          Module.savesBlocked = true;
          if (Module.calledRun) Module._PageHidden(1);
        }
        elsewhere.style.display = 'flex';
        document.getElementById('take-over').onclick = () => location.reload();
      };
      navigator.locks.request('scrapbeat', { ifAvailable: true }, (lock) => {
        if (lock) return hold(lock);
        elsewhere.style.display = 'flex';
        // Also starts by itself once the other tab closes.
        navigator.locks.request('scrapbeat', hold).catch(lost);
        document.getElementById('take-over').onclick = () => {
          navigator.locks.request('scrapbeat', { steal: true }, hold).catch(lost);
        };
        return null;
      }).catch(lost);
    });
  }

  (navigator.locks ? playHere() : Promise.resolve()).then(start).catch((error) => {
    status.textContent = 'Scrapbeat could not be loaded: ' + error.message;
  });
})();
