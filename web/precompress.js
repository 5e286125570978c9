// Writes a gzip and a brotli copy beside each file of the page that compresses (FILE.gz,
// FILE.br), for web/serve.js, or any static server told to look for them, to send to a browser
// that accepts them; a copy whose file is gone (from an older build) is removed. Copies are
// written again only when their file is newer, so a page build that changed nothing writes
// nothing.   node precompress.js PAGE_DIR
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

// Text, WebAssembly and uncompressed sound compress; the PNG icons do not.
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.webmanifest', '.rec', '.txt', '.wav']);
const encoders = {
  '.gz': (bytes) => zlib.gzipSync(bytes, { level: 9 }),
  '.br': (bytes) => zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  }),
};

function filesIn(folder) {
  return fs.readdirSync(folder, { recursive: true }).map((f) => path.join(folder, f))
    .filter((f) => fs.statSync(f).isFile());
}

function precompress(pageDir) {
  for (const file of filesIn(pageDir)) {
    const suffix = path.extname(file);
    if (encoders[suffix]) {
      if (!fs.existsSync(file.slice(0, -suffix.length))) fs.rmSync(file);
      continue;
    }
    if (!compressible.has(suffix)) continue;
    const modified = fs.statSync(file).mtimeMs;
    let bytes = null;
    for (const [ending, encode] of Object.entries(encoders)) {
      const copy = file + ending;
      if (fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= modified) continue;
      bytes = bytes || fs.readFileSync(file);
      const packed = encode(bytes);
      // A copy no smaller than its file would only cost the server a look.
      if (packed.length < bytes.length) fs.writeFileSync(copy, packed);
      else fs.rmSync(copy, { force: true });
    }
  }
}

module.exports = { precompress };

if (require.main === module) precompress(process.argv[2]);
