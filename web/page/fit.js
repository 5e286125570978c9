// Shows the game's square as large as fits when the page is played with on-screen controls or
// full screen, and offers full screen. The game always draws 500 by 500 pixels: only the
// canvas's size on the page changes, never its drawing buffer, so every picture keeps the
// game's own pixels and costs what it costs on the desktop page. The size is a whole number of
// device pixels; where each game pixel covers two device pixels or more (phones and tablets,
// whose pixel ratio is 2 or 3), the canvas is scaled up pixel by pixel instead of smoothed, so
// the hedges' edges stay sharp rather than blurred.
export function createFit() {
  const kGamePixels = 500;
  const stage = document.getElementById('stage');
  const game = document.getElementById('game');
  const message = document.getElementById('message');
  const fullScreenButtons = [];

  function fitting() {
    return document.body.classList.contains('touch') || document.fullscreenElement === stage;
  }

  function fit() {
    if (!fitting()) {
      stage.style.removeProperty('--canvas-size');
      stage.style.removeProperty('--message-height');
      stage.classList.remove('pixelated');
      return;
    }
    // The refusal line stays in view above the stage, which takes the rest of the screen.
    stage.style.setProperty('--message-height', `${message.hidden ? 0 : message.offsetHeight}px`);
    const ratio = window.devicePixelRatio || 1;
    const box = game.getBoundingClientRect();
    const side = Math.max(0, Math.floor(Math.min(box.width, box.height) * ratio) / ratio);
    stage.style.setProperty('--canvas-size', `${side}px`);
    stage.classList.toggle('pixelated', side * ratio >= 2 * kGamePixels);
  }

  function toggleFullScreen() {
    if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
    else stage.requestFullscreen({ navigationUI: 'hide' }).catch(() => {});
  }

  function wire(button) {
    button.hidden = !document.fullscreenEnabled;  // e.g. iPhone Safari has no element full screen
    button.addEventListener('click', toggleFullScreen);
    fullScreenButtons.push(button);
    return button;
  }

  function makeFullScreenButton() {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Full screen';
    return wire(button);
  }

  document.addEventListener('fullscreenchange', () => {
    for (const button of fullScreenButtons) {
      button.textContent = document.fullscreenElement ? 'Leave full screen' : 'Full screen';
    }
    fit();
  });
  new ResizeObserver(fit).observe(game);
  new ResizeObserver(fit).observe(message);
  window.addEventListener('resize', fit);  // the pixel ratio changes with the browser's zoom
  wire(document.getElementById('full-screen'));

  return { fit, makeFullScreenButton };
}
