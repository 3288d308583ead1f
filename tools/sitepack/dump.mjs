// The game's state dump read from a page that runs it (the browser tests and benches): null until
// the module has started.
export function readDump(page) {
  return page.evaluate(() => {
    if (!window.Module || !Module._PageDump || !Module.calledRun) return null;
    const at = Module._PageDump();
    const bytes = Module.HEAPU8;
    let end = at;
    while (bytes[end] !== 0) ++end;
    return JSON.parse(new TextDecoder().decode(bytes.subarray(at, end)));
  });
}
