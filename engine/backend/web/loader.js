// The page's downloads. The menu comes first: the game's script, its wasm and the menu's package
// download side by side with the bar on the first screen, the wasm is compiled as it arrives and the
// script runs while the package is still on its way. Once the menu takes taps, stage 1's package and
// then the later stages' follow in the background into the running game's folder.
window.scrapbeatLoader = (function () {
  'use strict';

  // The large files come gzip-compressed whatever the host: FILE.gz, unpacked here where the browser
  // can, else FILE as it is.
  const packed = typeof DecompressionStream === 'function';
  const named = (file) => (packed ? file + '.gz' : file);
  const inflated = (stream) => (packed ? stream.pipeThrough(new DecompressionStream('gzip')) : stream);

  async function fetched(url) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    return response;
  }

  // A response's bytes as they arrive, counted into the first screen's bar.
  function counted(response, bar) {
    bar.total += Number(response.headers.get('Content-Length')) || 0;
    bar.show();
    return response.body.pipeThrough(new TransformStream({
      transform(chunk, controller) {
        bar.loaded += chunk.length;
        bar.show();
        controller.enqueue(chunk);
      },
    }));
  }

  // The wasm, compiled while it downloads.
  async function compiled(bar) {
    const stream = inflated(counted(await fetched(named('scrapbeat.wasm')), bar));
    if (WebAssembly.compileStreaming)
      return WebAssembly.compileStreaming(new Response(stream, { headers: { 'Content-Type': 'application/wasm' } }));
    return WebAssembly.compile(await new Response(stream).arrayBuffer());
  }

  // Packages: packages.js downloads and unpacks each off the page's thread and hands its files over
  // in slices. `load(file, slice, report)`: `slice(files)` takes each slice (it may return a promise
  // to hold the next one back) and `report(loaded, total, offline)` follows the download. One worker
  // serves the packages of a phase: it is controlled by the service worker only if the page was when
  // it started.
  function packages() {
    const worker = new Worker('packages.js');
    const loading = new Map();
    worker.onmessage = (event) => {
      const take = loading.get(event.data.file);
      if (take) take(event.data);
    };
    worker.onerror = (event) => {
      for (const take of loading.values()) take({ error: event.message });
    };
    const load = (file, slice, report) => new Promise((resolve, reject) => {
      let taking = Promise.resolve();
      const end = (error) => {
        loading.delete(named(file));
        taking.then(() => (error ? reject(error) : resolve()), reject);
      };
      loading.set(named(file), (message) => {
        if (message.warning) console.warn(message.warning);
        if (message.total !== undefined) report(message.loaded, message.total, message.offline);
        if (message.files) taking = taking.then(() => slice(message.files));
        if (message.done) end(null);
        if (message.error) end(new Error(file + ': ' + message.error));
      });
      worker.postMessage({ file: named(file), packed: packed });
    });
    return { load: load, close: () => worker.terminate() };
  }

  // Starts the game: `config` is the module's settings (canvas, arguments, callbacks); `bar` has
  // loaded, total and show() for the first screen. Resolves once the script runs and the wasm and the
  // menu's package are in; the module starts then.
  async function start(config, bar) {
    const wasm = compiled(bar);
    const menuFiles = [];
    const counts = { loaded: 0, total: 0 };
    const menuPackages = packages();
    const menu = menuPackages.load('first.pack', (files) => menuFiles.push(...files), (loaded, total) => {
      bar.loaded += loaded - counts.loaded;
      bar.total += total - counts.total;
      counts.loaded = loaded;
      counts.total = total;
      bar.show();
    });
    menu.then(menuPackages.close, menuPackages.close);
    const script = fetched(named('scrapbeat.js')).then((response) => new Response(inflated(counted(response, bar))).blob());
    // A failure is reported by the promise below; the module waits for both meanwhile.
    wasm.catch(() => {});
    menu.catch(() => {});
    window.Module = Object.assign(config, {
      instantiateWasm: (imports, ready) => {
        wasm.then((module) => WebAssembly.instantiate(module, imports)).then((instance) => ready(instance));
        return {};
      },
      preRun: [() => {
        Module.addRunDependency('menu package');
        menu.then(() => {
          Module.addAssetFiles(menuFiles);
          menuFiles.length = 0;
          Module.removeRunDependency('menu package');
        });
      }],
    });
    const code = await script;
    const element = document.createElement('script');
    element.src = URL.createObjectURL(code);
    document.body.appendChild(element);
    await Promise.all([wasm, menu]);
  }

  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // Waits until the game's frames have settled (a third of a second of frames under 50 ms, or six
  // seconds): the background downloads begin once the menu takes taps, and stage 1's level is built
  // after the menu's first busy frames rather than among them.
  async function settled() {
    const until = performance.now() + 6000;
    let quick = 0;
    let last = performance.now();
    while (quick < 20 && performance.now() < until) {
      await new Promise((resolve) => requestAnimationFrame(resolve));
      const now = performance.now();
      quick = now - last < 50 ? quick + 1 : 0;
      last = now;
    }
  }

  // Stage 1's package, then the later stages': a level that needs one waits for it on the game's
  // loading screen, which shows how far the download it waits for has come. Their files go into the
  // game's folder one slice a frame, so that no frame waits for all of them. `before` resolves when
  // the downloads may begin (the service worker that keeps them serves the page).
  async function later(before) {
    await settled();
    await before();
    const add = (files) => {
      Module.addAssetFiles(files);
      return nextFrame();
    };
    const report = (loaded, total, offline) =>
      Module._PageAssetsProgress(total > 0 ? Math.floor((100 * loaded) / total) : -1, offline ? 1 : 0);
    const background = packages();
    await background.load('stage1.pack', add, report);
    // Stage 1's level and the music are built from it first, then the later stages follow.
    await settled();
    await background.load('rest.pack', add, report);
    background.close();
    Module._PageAssetsArriving(0);
  }

  return { start: start, later: later };
})();
