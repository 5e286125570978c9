// Makes a WebGL context off the page's thread and says so (graphics-warmup.js); the page
// throws the worker away once it has answered.
let made = false;
try {
  made = Boolean(new OffscreenCanvas(1, 1).getContext('webgl'));
} catch (e) {
  // no WebGL in workers here: the page's own context starts as it would have
}
postMessage(made);
