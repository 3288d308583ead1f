// Downloads one asset package off the page's thread, so that neither its bytes arriving nor its
// unpacking hold up a frame. A cut or failed download is tried again with a growing pause (at once
// when the browser is back online), asking only for the bytes still missing when the server can send
// a part. A package is checked against the size and SHA-256 that the build wrote into packs.json
// before it is unpacked: one damaged on its way is refused and fetched again, past the browser's
// cache. The package is then inflated (when it comes compressed) and its files handed to the page in
// slices of their own buffers.
//
// The page posts { file, packed } for each package; this posts, each with the file's name,
// { loaded, total, offline } as the download goes, { warning } for the page's log, { files: [[path,
// bytes], ...] } for each slice and { done: true } at the end (or { error }).
'use strict';

const SLICE = 1 << 18;

// The hash needs a secure context (as the service worker does); elsewhere the size is checked alone.
let packChecks = null;
async function check(file, bytes) {
  if (!packChecks)
    packChecks = fetch('packs.json', { cache: 'no-cache' }).then((response) => {
      if (!response.ok) throw new Error('HTTP ' + response.status);
      return response.json();
    });
  let expected;
  try {
    expected = (await packChecks)[file];
  } catch (error) {
    packChecks = null;
    throw new Error('the packages\' checks are not downloaded (' + error.message + ')');
  }
  if (!expected) throw new Error(file + ' is refused: the build has no check for it');
  if (bytes.byteLength !== expected.size)
    throw new Error(file + ' is refused: ' + bytes.byteLength + ' bytes where the build made ' + expected.size);
  if (!(self.crypto && crypto.subtle)) return;
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  const hex = Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
  if (hex !== expected.sha256) throw new Error(file + ' is refused: its content is not what the build made');
}

// The package's bytes, whole and checked.
async function download(file) {
  const chunks = [];
  let received = 0;
  let total = 0;
  let pause = 1000;
  let refused = false;
  for (;;) {
    try {
      const headers = received > 0 ? { Range: 'bytes=' + received + '-' } : {};
      const response = await fetch(file, { headers: headers, cache: refused ? 'reload' : 'default' });
      if (response.status === 200 && received > 0) {
        chunks.length = 0;
        received = 0;
      } else if (!response.ok) {
        throw new Error('HTTP ' + response.status);
      }
      if (response.status === 200) total = Number(response.headers.get('Content-Length')) || 0;
      postMessage({ file: file, loaded: received, total: total, offline: false });
      const reader = response.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        chunks.push(value);
        received += value.length;
        pause = 1000;
        postMessage({ file: file, loaded: received, total: total, offline: false });
      }
      if (total > 0 && received < total) throw new Error('cut after ' + received + ' of ' + total + ' bytes');
      const bytes = await new Blob(chunks).arrayBuffer();
      try {
        await check(file, bytes);
      } catch (error) {
        chunks.length = 0;
        received = 0;
        total = 0;
        refused = true;
        throw error;
      }
      return bytes;
    } catch (error) {
      postMessage({ file: file, warning: 'The package ' + file + ' is not downloaded yet (' + error.message + '); trying again' });
      postMessage({ file: file, loaded: received, total: total, offline: !navigator.onLine });
      await new Promise((resolve) => {
        const again = () => {
          removeEventListener('online', again);
          clearTimeout(timer);
          resolve();
        };
        const timer = setTimeout(again, pause);
        addEventListener('online', again);
      });
      pause = Math.min(2 * pause, 30000);
    }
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
    if (at + size > bytes.length) throw new Error('the package ends inside ' + path);
    files.push([path, bytes.slice(at, at + size)]);
    at += size;
  }
  return files;
}

async function load(file, packed) {
  let stream = new Blob([await download(file)]).stream();
  if (packed) stream = stream.pipeThrough(new DecompressionStream('gzip'));
  const files = unpack(new Uint8Array(await new Response(stream).arrayBuffer()));
  for (let at = 0; at < files.length;) {
    let bytes = 0;
    const slice = [];
    while (at < files.length && (slice.length === 0 || bytes < SLICE)) {
      bytes += files[at][1].length;
      slice.push(files[at++]);
    }
    postMessage({ file: file, files: slice }, slice.map(([, data]) => data.buffer));
  }
}

onmessage = (event) => {
  const file = event.data.file;
  load(file, event.data.packed).then(() => postMessage({ file: file, done: true }),
                                     (error) => postMessage({ file: file, error: String(error.message || error) }));
};
