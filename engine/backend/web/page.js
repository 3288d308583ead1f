// The page around the game: starts it (loader.js downloads it) in a canvas that fills the screen in
// portrait, with a progress bar meanwhile, and feeds it touch, mouse, back and visibility.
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

  function start() {
    return scrapbeatLoader.start({
      canvas: canvas,
      arguments: ['--assets', '/assets', '--data-dir', '/data', '--size', width + 'x' + height],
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
        const goodbye = document.getElementById('goodbye');
        goodbye.style.display = 'flex';
        document.getElementById('play-again').onclick = () => location.reload();
      },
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
