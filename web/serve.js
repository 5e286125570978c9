// A static file server for the page, on 127.0.0.1 only. As a program it serves a folder and
// prints its address (node serve.js FOLDER [PORT]); the browser tests start it in-process.
// A file with a brotli or gzip copy beside it (FILE.br, FILE.gz, written by precompress.js) is
// sent as that copy to a browser that accepts its encoding.
'use strict';
const http = require('http');
const fs = require('fs');
const path = require('path');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.wav': 'audio/wav', '.png': 'image/png', '.txt': 'text/plain',
  '.webmanifest': 'application/manifest+json',
};

function answer(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain' });
  response.end(text);
}

// The file a request names inside `root`, '' when its path cannot be decoded (a malformed
// escape, a NUL), or null when it names something outside `root`.
function fileFor(root, requestUrl) {
  const url = new URL(requestUrl, 'http://127.0.0.1');
  let decoded;
  try {
    decoded = decodeURIComponent(url.pathname);
  } catch (error) {
    return '';
  }
  if (decoded.includes('\0')) return '';
  const file = path.join(root, decoded);
  // A sibling folder whose name begins with the root's is outside it too.
  if (file !== root && !file.startsWith(root + path.sep)) return null;
  return url.pathname.endsWith('/') ? path.join(file, 'index.html') : file;
}

// The encodings a request's Accept-Encoding accepts, best first, as the copies' endings.
function acceptedCopies(header) {
  const accepted = new Set();
  for (const part of (header || '').split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => p.trim()).find((p) => p.startsWith('q='));
    if (q && !(Number(q.slice(2)) > 0)) continue;
    accepted.add(name);
  }
  return [['br', '.br'], ['gzip', '.gz']].filter(([name]) => accepted.has(name));
}

// Sends `file` (whose presence is known), or its copy in the best encoding the request accepts.
function sendFile(request, response, file) {
  const headers = { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                    'Cache-Control': 'no-cache', 'Vary': 'Accept-Encoding' };
  const copies = acceptedCopies(request.headers['accept-encoding']);
  const tryCopy = (i) => {
    const [encoding, ending] = copies[i] || [];
    fs.readFile(encoding ? file + ending : file, (error, bytes) => {
      if (error && encoding) return tryCopy(i + 1);
      if (error) return answer(response, 404, 'not found');
      response.writeHead(200, encoding ? { ...headers, 'Content-Encoding': encoding } : headers);
      response.end(bytes);
    });
  };
  tryCopy(0);
}

function serve(folder, port = 0) {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const file = fileFor(root, request.url);
    if (file === '') return answer(response, 400, 'bad request');
    if (file === null) return answer(response, 404, 'not found');
    fs.stat(file, (error, stats) => {
      if (error || !stats.isFile()) return answer(response, 404, 'not found');
      sendFile(request, response, file);
    });
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [folder, port] = process.argv.slice(2);
  serve(folder, Number(port || 8000)).then((server) => {
    console.log(`Vellomar is at http://127.0.0.1:${server.address().port}/ (Ctrl+C stops the server)`);
  }, (error) => {
    console.error(`Cannot serve on 127.0.0.1:${port || 8000}: ${error.message}`);
    process.exit(1);
  });
}
