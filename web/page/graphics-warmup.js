// The browser's first WebGL context starts its GPU side, which can take hundreds of
// milliseconds (seconds on a busy phone or in SwiftShader), and the page's thread waits for it
// in getContext: nothing on the page answers meanwhile. A worker makes a throwaway context first,
// while the game's code is still streaming in; the game's own context then starts quickly.
// Where a worker cannot make one (no OffscreenCanvas), or it takes too long, nothing waits.
const mostWait = 5000;  // ms, so that a worker that never answers cannot hold up the game

let warm = null;

// A promise that settles once the GPU side is warm, or once waiting for it stops making sense.
export function graphicsWarm() {
  if (!warm) {
    warm = new Promise((resolve) => {
      if (typeof OffscreenCanvas === 'undefined' || typeof Worker === 'undefined') {
        resolve();
        return;
      }
      let worker;
      const done = () => {
        clearTimeout(timer);
        if (worker) worker.terminate();
        resolve();
      };
      const timer = setTimeout(done, mostWait);
      try {
        worker = new Worker(new URL('graphics-warmup-worker.js', import.meta.url));
        worker.onmessage = worker.onerror = done;
      } catch (e) {
        done();
      }
    });
  }
  return warm;
}
