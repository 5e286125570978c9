// The game's code: the module's glue (vellomar.js) and its WebAssembly, each fetched once, the
// wasm compiled as it streams in; every game instantiates it afresh. WebGL is readied off the
// page's thread meanwhile (graphics-warmup.js). The plain page asks for all of it once it has
// painted, so that its first paint waits for none of it; a game asks for it as it starts.
import { graphicsWarm } from './graphics-warmup.js';

let glue = null;
let compiled = null;

function gameGlue() {
  if (!glue) {
    glue = import('./vellomar.js').then((module) => module.default);
    glue.catch(() => { glue = null; });  // the next game tries again
  }
  return glue;
}

// A server that does not send the wasm as application/wasm cannot stream it: then it is
// compiled once it is whole.
function compiledGame() {
  if (!compiled) {
    const url = new URL('vellomar.wasm', import.meta.url);
    compiled = WebAssembly.compileStreaming(fetch(url))
      .catch(() => fetch(url).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
    compiled.catch(() => { compiled = null; });
  }
  return compiled;
}

// A promise of [createVellomar, the compiled code], once WebGL is ready to start quickly too.
export function gameCode() {
  return Promise.all([gameGlue(), compiledGame(), graphicsWarm()]);
}

// Calls `then` once the page has shown its first text or image, or else after its next frame.
export function afterFirstPaint(then) {
  const later = () => setTimeout(then);
  if (!('PerformanceObserver' in window) || !PerformanceObserver.supportedEntryTypes.includes('paint')) {
    requestAnimationFrame(later);
    return;
  }
  const observer = new PerformanceObserver((list) => {
    if (!list.getEntriesByName('first-contentful-paint').length) return;
    observer.disconnect();
    later();
  });
  observer.observe({ type: 'paint', buffered: true });
}
