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
