// The controls of a recording watched at its pace: pause and go on, a tick back or forward,
// five seconds back or forward, and a position bar with the tick and the game time. The game's
// watcher does each move, as its keys (Space , . [ ]) do on the canvas: going back puts back the
// nearest state it kept and replays from there.
const kButtonKeys = {
  'watch-back-5': '[', 'watch-back-1': ',', 'watch-pause': ' ', 'watch-forward-1': '.', 'watch-forward-5': ']',
};

export function createWatchControls() {
  const $ = (id) => document.getElementById(id);
  const box = $('watch-controls'), bar = $('watch-position'), where = $('watch-where'), pause = $('watch-pause');
  let game = null;  // the module of the recording watched, or null
  let lastTick = 0;
  let shown = '';  // what the controls show now, so that a frame that changes nothing costs nothing
  let frame = 0;

  const timeOf = (tick) => game.UTF8ToString(game._vellomarGameTime(tick));

  function update() {
    if (!game) return;
    const tick = game._vellomarWatchTick(), paused = game._vellomarWatchPaused() !== 0;
    const now = `${tick} ${paused}`;
    if (now === shown) return;
    shown = now;
    const text = `tick ${tick} of ${lastTick}, ${timeOf(tick)} of ${timeOf(lastTick)}`;
    bar.value = String(tick);
    bar.setAttribute('aria-valuetext', text);
    where.textContent = text;
    pause.textContent = paused ? 'Play' : 'Pause';  // what pressing it will do
  }

  function follow() {
    update();
    frame = requestAnimationFrame(follow);
  }

  for (const [id, key] of Object.entries(kButtonKeys)) {
    $(id).addEventListener('click', () => {
      if (!game) return;
      game._vellomarWatchKey(key.charCodeAt(0));
      update();
    });
  }
  bar.addEventListener('input', () => {
    if (!game) return;
    game._vellomarWatchSeek(Number(bar.value));
    update();
  });

  return {
    // Shows the controls for `module`, a recording watched at its pace that has started.
    show(module) {
      game = module;
      lastTick = module._vellomarWatchLastTick();
      bar.max = String(lastTick);
      shown = '';
      box.hidden = false;
      cancelAnimationFrame(frame);
      follow();
    },
    hide() {
      game = null;
      cancelAnimationFrame(frame);
      box.hidden = true;
    },
  };
}
