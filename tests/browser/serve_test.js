// The page's server (web/serve.js): it serves the page folder and nothing beside it, a request
// it cannot read is answered, not the end of the server, and a file goes as the compressed copy
// (web/precompress.js) that the request accepts. Needs no browser.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const { serve } = require('../../web/serve.js');
const { precompress } = require('../../web/precompress.js');

let scratch, server, port;

// The path is sent as written: a client library would tidy or escape it first. The body comes
// as sent, not decoded.
function get(rawPath, headers = {}) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: rawPath, headers, timeout: 10000 }, (response) => {
      const chunks = [];
      response.on('data', (chunk) => chunks.push(chunk));
      response.on('end', () => {
        const bytes = Buffer.concat(chunks);
        resolve({ status: response.statusCode, body: bytes.toString(), bytes, headers: response.headers });
      });
    });
    request.on('timeout', () => request.destroy(new Error(`no answer to ${rawPath}`)));
    request.on('error', reject);
    request.end();
  });
}

test.before(async () => {
  scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'vellomar-serve-'));
  // The page folder, and a sibling whose name begins with the page folder's.
  for (const [file, text] of [['page/index.html', 'the page'], ['page/play.js', 'the script'],
                              ['page-old/x', 'a sibling\'s file'], ['secret.txt', 'beside the page']]) {
    fs.mkdirSync(path.dirname(path.join(scratch, file)), { recursive: true });
    fs.writeFileSync(path.join(scratch, file), text);
  }
  server = await serve(path.join(scratch, 'page'));
  port = server.address().port;
});

test.after(() => {
  if (server) server.close();
  fs.rmSync(scratch, { recursive: true, force: true });
});

test('the page folder is served and nothing outside it; bad requests are answered and serving goes on', async () => {
  const cases = [
    ['/', 200, 'the page'],
    ['/play.js', 200, 'the script'],
    ['/%70lay.js', 200, 'the script'],
    ['/missing.js', 404],
    ['/%E0%A4%A', 400],           // a malformed escape
    ['/play.js%00.html', 400],    // a NUL inside the name
    ['/..%2Fpage-old%2Fx', 404],  // a sibling folder whose name begins with the page folder's
    ['/..%2Fsecret.txt', 404],
    ['/../secret.txt', 404],
  ];
  for (const [request, status, body] of cases) {
    const got = await get(request);
    assert.strictEqual(got.status, status, request);
    if (body) assert.strictEqual(got.body, body, request);
  }
  // Still serving after all of them.
  assert.strictEqual((await get('/')).status, 200);
});

test('a file goes compressed in the best encoding the request accepts, else as it is', async () => {
  const page = path.join(scratch, 'page');
  const script = 'const text = "the game\'s script";\n'.repeat(50);
  fs.writeFileSync(path.join(page, 'big.js'), script);
  fs.writeFileSync(path.join(page, 'gone.js.br'), 'a copy left from an older build');
  precompress(page);
  assert.ok(!fs.existsSync(path.join(page, 'gone.js.br')), 'a copy whose file is gone is removed');
  assert.ok(!fs.existsSync(path.join(page, 'play.js.br')), 'a copy no smaller than its file is not kept');
  const decode = { br: zlib.brotliDecompressSync, gzip: zlib.gunzipSync, undefined: (bytes) => bytes };
  const cases = [
    ['/big.js', 'gzip, deflate, br', 'br'],
    ['/big.js', 'gzip', 'gzip'],
    ['/big.js', 'br;q=0, gzip;q=0.5', 'gzip'],
    ['/big.js', 'BR', 'br'],
    ['/big.js', '', undefined],
    ['/big.js', 'gzip;q=0', undefined],
    ['/play.js', 'br, gzip', undefined],  // no copy: as it is
  ];
  for (const [request, accepts, encoding] of cases) {
    const got = await get(request, { 'Accept-Encoding': accepts });
    const label = `${request} with "${accepts}"`;
    assert.strictEqual(got.status, 200, label);
    assert.strictEqual(got.headers['content-encoding'], encoding, label);
    assert.strictEqual(got.headers['content-type'], 'text/javascript', label);
    assert.match(got.headers.vary, /Accept-Encoding/, label);
    assert.strictEqual(decode[encoding](got.bytes).toString(), request === '/big.js' ? script : 'the script', label);
  }
  // A changed file gets its copies written again.
  fs.writeFileSync(path.join(page, 'big.js'), script + '// changed\n');
  precompress(page);
  assert.match(zlib.gunzipSync((await get('/big.js', { 'Accept-Encoding': 'gzip' })).bytes).toString(), /changed/);
});
