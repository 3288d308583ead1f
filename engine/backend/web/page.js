// The page around the game: starts it (loader.js downloads it) in a canvas that fills the screen in
// portrait, with a progress bar meanwhile, feeds it touch, mouse, back and visibility, and hands the
// pictures it shares to the browser's share sheet.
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

  // The first screen's bar: the share of the first downloads that has arrived.
  const bar = {
    loaded: 0,
    total: 0,
    show() {
      const share = this.total > 0 ? Math.min(1, this.loaded / this.total) : 0;
      fill.style.width = (100 * share).toFixed(1) + '%';
      status.textContent = 'Loading ' + Math.round(100 * share) + ' %';
    },
  };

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

  function start() {
    return scrapbeatLoader.start({
      canvas: canvas,
      arguments: ['--assets', '/assets', '--data-dir', '/data', '--size', shown.width + 'x' + shown.height],
      present: presenter(),
      onFirstFrame: () => {
        loading.style.display = 'none';
      },
      onRuntimeInitialized: () => {
        setTimeout(insets, 0);
        // Stage 1 and the later stages are still to come: a level asked for meanwhile waits for them.
        Module._PageAssetsArriving(1);
        Module._PageAssetsProgress(-1, 0);
        listen();
        scrapbeatLoader.later(keepOffline).catch((error) => console.warn('The later stages cannot be loaded: ' + error.message));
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
    }, bar);
  }

  // The service worker keeps the game for offline starts. It is registered once the menu takes taps
  // (its install then finds the first downloads in the browser's cache rather than downloading them a
  // second time beside the page, and does not compete with them), and the later downloads wait (a few
  // seconds at most) until the worker serves this page, so that the worker keeps those packages too.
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
