// The page's server (web/serve.js): it serves the page folder and nothing beside it, and
// a request it cannot read is answered, not the end of the server. Needs no browser.
'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const { serve } = require('../../web/serve.js');

let scratch, server, port;

// The path is sent as written: a client library would tidy or escape it first.
function get(rawPath) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: rawPath, timeout: 10000 }, (response) => {
      let body = '';
      response.on('data', (chunk) => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body }));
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
