// The page around the game: downloads the game and its first asset package with a progress bar,
// starts it in a canvas that fills the screen in portrait, feeds it touch, mouse, back and
// visibility, hands the pictures it shares to the browser's share sheet, and then downloads the
// later stages in the background. Every package is checked before it is unpacked.
(function () {
  'use strict';
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');

  // The game's area: the whole screen for a portrait between 2:3 and 1:2.4, else 9:16 letterboxed
  // (a tablet, a phone held sideways), or the aspect of ?size=WxH, which also fixes the framebuffer.
  // The framebuffer follows the area's device pixels, so that text is as crisp as the screen shows
  // it, up to the width the screens are laid out for; the game's adaptive resolution lowers it on
  // a device too slow for that. A resize, a rotation or another pixel density rebuilds it at once.
  const asked = /^(\d{2,4})x(\d{2,4})$/.exec(params.get('size') || '');
  const MAX_WIDTH = 1080;
  const even = (value) => Math.max(2, 2 * Math.round(value / 2));
  function area() {
    const width = Math.max(1, window.innerWidth);
    const height = Math.max(1, window.innerHeight);
    let aspect = asked ? Number(asked[2]) / Number(asked[1]) : height / width;
    if (!asked && (aspect < 1.5 || aspect > 2.4)) aspect = 16 / 9;
    const cssWidth = Math.min(width, height / aspect);
    const cssHeight = cssWidth * aspect;
    if (asked) return { cssWidth, cssHeight, width: Number(asked[1]), height: Number(asked[2]) };
    const scale = Math.min(window.devicePixelRatio || 1, MAX_WIDTH / cssWidth);
    const frameWidth = even(cssWidth * scale);
    return { cssWidth, cssHeight, width: frameWidth, height: even((frameWidth * cssHeight) / cssWidth) };
  }
  let shown = area();
  canvas.width = shown.width;
  canvas.height = shown.height;

  function fit() {
    canvas.style.width = shown.cssWidth + 'px';
    canvas.style.height = shown.cssHeight + 'px';
  }
  fit();

  // The safe area's top and bottom (where they overlap the game's area) as framebuffer pixels, with
  // the framebuffer's size, for the game whenever the window changes; a phone turned sideways shows
  // the prompt to turn it back and pauses the game meanwhile, keeping the upright size for its return.
  const safe = document.getElementById('safe');
  const turn = document.getElementById('turn');
  let sent = '';
  function insets() {
    if (!window.Module || !Module.calledRun) return;
    const sideways = getComputedStyle(turn).display !== 'none';
    if (!sideways) {
      shown = area();
      fit();
      const style = getComputedStyle(safe);
      const box = canvas.getBoundingClientRect();
      const scale = shown.height / Math.max(1, box.height);
      const top = Math.ceil(Math.max(0, parseFloat(style.paddingTop) - box.top) * scale);
      const bottom = Math.ceil(Math.max(0, parseFloat(style.paddingBottom) - (window.innerHeight - box.bottom)) * scale);
      const screen = [shown.width, shown.height, top, bottom].join(' ');
      if (screen !== sent) {
        sent = screen;
        Module._PageScreen(shown.width, shown.height, top, bottom);
      }
    }
    Module._PageHidden(sideways || document.hidden || Module.savesBlocked ? 1 : 0);
  }
  window.addEventListener('resize', insets);
  window.addEventListener('orientationchange', insets);

  // Shows the game's frames: the pixels go into the canvas through a 2D context as they are (its
  // style mirrors the canvas, as the framebuffer's rows run bottom to top), only the rectangle the
  // frame changed, nothing when it changed nothing. Of the ways to show them, this costs the page's
  // thread least in Chromium (bench/web/frame.mjs run on pages built each way): a WebGL texture
  // upload, with the rows upright for free, about twice as much, an ImageBitmap more still.
  function presenter() {
    const context = canvas.getContext('2d');
    return (heap, at, width, height, x0, y0, x1, y1) => {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        [x0, y0, x1, y1] = [0, 0, width, height];
      }
      if (x0 >= x1 || y0 >= y1) return;
      const pixels = new Uint8ClampedArray(heap.buffer, at, width * height * 4);
      context.putImageData(new ImageData(pixels, width, height), 0, 0, x0, y0, x1 - x0, y1 - y0);
    };
  }

  // Downloads with progress shared by every file of the first download.
  const progress = { loaded: 0, total: 0 };
  function showProgress() {
    const share = progress.total > 0 ? Math.min(1, progress.loaded / progress.total) : 0;
    fill.style.width = (100 * share).toFixed(1) + '%';
    status.textContent = 'Loading ' + Math.round(100 * share) + ' %';
  }
  // `check` may refuse the bytes (by throwing); a failed or refused download takes back what it
  // added to the progress.
  async function download(url, counted, init, check) {
    const response = await fetch(url, init);
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    const size = Number(response.headers.get('Content-Length')) || 0;
    if (counted) progress.total += size;
    const chunks = [];
    let received = 0;
    try {
      const reader = response.body.getReader();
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
      const bytes = joined(chunks, received);
      if (check) await check(bytes);
      return bytes;
    } catch (error) {
      if (counted) {
        progress.total -= size;
        progress.loaded -= received;
        showProgress();
      }
      throw error;
    }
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
    backKey();
    fullScreenOnFirstTouch();
    document.addEventListener('visibilitychange', insets);
    window.addEventListener('pagehide', () => Module._PageHidden(1));
    window.addEventListener('pageshow', insets);
  }

  // The browser's back (button or gesture) is the back key, so on the menu it asks whether to leave
  // as the game does on a phone: an entry of our own stays on top of the history. It is added on the
  // player's first touch or key, since browsers skip over entries that a page added before the
  // player did anything. Once the game has ended (the goodbye screen), back leaves the page.
  let ended = false;
  function backKey() {
    const keep = () => history.pushState({ scrapbeat: true }, '');
    const first = (event) => {
      // Escape is no gesture to the browser.
      if (event.type === 'keydown' && event.key === 'Escape') return;
      window.removeEventListener('pointerup', first, true);
      window.removeEventListener('keydown', first, true);
      if (!ended) keep();
    };
    window.addEventListener('pointerup', first, true);
    window.addEventListener('keydown', first, true);
    window.addEventListener('popstate', () => {
      if (ended) return;
      keep();
      Module._PageBack();
    });
  }

  // The first touch asks for full screen where the browser allows it (only a touch may: it counts
  // as the player's gesture when the finger lifts), unless the game is installed and has the whole
  // screen already. A refusal changes nothing.
  function fullScreenOnFirstTouch() {
    const root = document.documentElement;
    const installed = matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches ||
                      navigator.standalone === true;
    if (installed || !document.fullscreenEnabled || !root.requestFullscreen) return;
    const ask = (event) => {
      if (event.pointerType !== 'touch') return;
      window.removeEventListener('pointerup', ask, true);
      if (!document.fullscreenElement) root.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
    };
    window.addEventListener('pointerup', ask, true);
  }

  // A picture the game shares (the player's page) goes to the phone's share sheet as a file, or,
  // where the browser cannot share files, is downloaded.
  async function sharePicture(bytes, type) {
    const name = 'scrapbeat-page.' + (type === 'image/png' ? 'png' : 'jpg');
    const file = new File([bytes], name, { type: type });
    if (navigator.share && navigator.canShare && navigator.canShare({ files: [file] })) {
      try {
        await navigator.share({ files: [file], title: 'Scrapbeat' });
        return;
      } catch (error) {
        // The player closed the share sheet.
        if (error.name === 'AbortError') return;
        console.warn('The picture could not be shared (' + error.message + '); it is downloaded instead');
      }
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(file);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  async function start() {
    const [wasm, first] = await Promise.all([download(named('scrapbeat.wasm'), true).then(unpacked),
                                             firstPack().then(unpacked)]);
    worker = keepOffline();
    window.Module = {
      canvas: canvas,
      wasmBinary: wasm,
      firstFiles: unpack(first),
      arguments: ['--assets', '/assets', '--data-dir', '/data', '--size', shown.width + 'x' + shown.height],
      present: presenter(),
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
        ended = true;
        // Our own history entry goes, so that the next back leaves the page.
        if (history.state && history.state.scrapbeat) history.back();
        const goodbye = document.getElementById('goodbye');
        goodbye.style.display = 'flex';
        document.getElementById('play-again').onclick = () => location.reload();
      },
      onShare: sharePicture,
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
    const script = document.createElement('script');
    script.src = 'scrapbeat.js';
    document.body.appendChild(script);
  }

  function joined(chunks, length) {
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  // The pause before a failed download is tried again, cut short when the browser is back online.
  function retryPause(milliseconds) {
    return new Promise((resolve) => {
      const again = () => {
        window.removeEventListener('online', again);
        clearTimeout(timer);
        resolve();
      };
      const timer = setTimeout(again, milliseconds);
      window.addEventListener('online', again);
    });
  }

  // Every package is checked against the size and SHA-256 that the build wrote into packs.json
  // before it is unpacked: one damaged on its way is refused (and fetched again, past the browser's
  // cache). The hash needs a secure context (as the service worker does); elsewhere the size is
  // checked alone.
  let packChecks = null;
  async function checkPack(name, bytes) {
    if (!packChecks)
      packChecks = fetch('packs.json', { cache: 'no-cache' }).then((response) => {
        if (!response.ok) throw new Error('HTTP ' + response.status);
        return response.json();
      });
    let expected;
    try {
      expected = (await packChecks)[name];
    } catch (error) {
      packChecks = null;
      throw new Error('the packages\' checks are not downloaded (' + error.message + ')');
    }
    if (!expected) throw new Error(name + ' is refused: the build has no check for it');
    if (bytes.length !== expected.size)
      throw new Error(name + ' is refused: ' + bytes.length + ' bytes where the build made ' + expected.size);
    if (!(window.crypto && crypto.subtle)) return;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
    const hex = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
    if (hex !== expected.sha256) throw new Error(name + ' is refused: its content is not what the build made');
  }

  // The first package, checked, and tried again with a growing pause until it arrives whole.
  async function firstPack() {
    const name = named('first.pack');
    let pause = 1000;
    let again = false;
    for (;;) {
      try {
        return await download(name, true, { cache: again ? 'reload' : 'default' }, (bytes) => checkPack(name, bytes));
      } catch (error) {
        console.warn('The first package is not downloaded yet (' + error.message + '); trying again');
        again = true;
        await retryPause(pause);
        pause = Math.min(2 * pause, 30000);
      }
    }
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
    let refused = false;
    let bytes = null;
    const report = (offline) =>
      Module._PageAssetsProgress(total > 0 ? Math.floor((100 * received) / total) : -1, offline ? 1 : 0);
    for (;;) {
      try {
        const headers = received > 0 ? { Range: 'bytes=' + received + '-' } : {};
        const response = await fetch(named('rest.pack'), { headers: headers, cache: refused ? 'reload' : 'default' });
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
        bytes = joined(chunks, received);
        try {
          await checkPack(named('rest.pack'), bytes);
        } catch (error) {
          chunks.length = 0;
          received = 0;
          total = 0;
          refused = true;
          throw error;
        }
        break;
      } catch (error) {
        console.warn('The later stages are not downloaded yet (' + error.message + '); trying again');
        report(!navigator.onLine);
        await retryPause(pause);
        pause = Math.min(2 * pause, 30000);
      }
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
