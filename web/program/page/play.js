// Starting and ending games on the page. Each game is a fresh instance of the game's module on a
// fresh canvas, so playing again, or playing another maze, starts from the very beginning, as
// starting the program again would. A maze the player gives is written over the shipped
// maze.txt before the game starts; when the game refuses it, its one line shows on the page and
// the shipped maze is played instead.
'use strict';

const page = {
  stage: document.getElementById('game'),
  end: document.getElementById('end'),
  loading: document.getElementById('loading'),
  message: document.getElementById('message'),
};
// With ?test the page paces nothing itself: a test seeds, ticks and draws through the module.
const manualPacing = new URLSearchParams(location.search).has('test');

let current = null;  // the running game's module
let lastMaze = null;  // the bytes of the player's maze, or null for the shipped one

function showMessage(text) {
  page.message.textContent = text;
  page.message.hidden = !text;
}

function freshCanvas() {
  const old = document.getElementById('canvas');
  const canvas = document.createElement('canvas');
  canvas.id = 'canvas';
  canvas.width = canvas.height = 500;
  canvas.tabIndex = 0;
  old.replaceWith(canvas);
  return canvas;
}

function gameEnded(module, status, printed) {
  if (module !== current) return;
  current = null;
  try { module._vellomarStop(); } catch (e) { /* the runtime has gone already */ }
  if (status === 1) {
    // The game's own line, as it prints it.
    const line = printed.length ? printed[printed.length - 1] : 'The game could not start.';
    if (lastMaze !== null) {
      showMessage(line + ' (playing the shipped maze instead)');
      lastMaze = null;
      startGame(null, false);
    } else {
      showMessage(line);
    }
    return;
  }
  document.getElementById('end-orbs').textContent = module._vellomarOrbsTaken();
  document.getElementById('end-ottos').textContent = module._vellomarOttosTaken();
  page.end.hidden = false;
  document.getElementById('again').focus();
}

function startGame(mazeBytes, clearMessage = true) {
  if (current) {
    try { current._vellomarStop(); } catch (e) { /* ended */ }
    current = null;
  }
  if (clearMessage) showMessage('');
  page.end.hidden = true;
  page.loading.hidden = false;
  const canvas = freshCanvas();
  const printed = [];
  const module = {
    canvas,
    manualPacing,
    print: (line) => { printed.push(line); console.log(line); },
    printErr: (line) => console.warn(line),
    preRun: [(m) => { if (mazeBytes) m.FS.writeFile('/maze.txt', mazeBytes); }],
    // Every end of the game passes here: Esc, or a file the game refuses.
    quit: (status, toThrow) => { gameEnded(module, status, printed); throw toThrow; },
    loadCues: (names) => vellomarAudio.loadCues(names),
    playCue: (name) => vellomarAudio.playCue(name),
    playChirp: (name) => vellomarAudio.playChirp(name),
  };
  current = module;
  // The game's calls work once it has started (module.started); tests wait for that.
  window.vellomarGame = module;
  window.vellomarReady = createVellomar(module).then(
    () => { page.loading.hidden = true; module.started = true; module.startedAt = performance.now(); canvas.focus(); return module; },
    () => { page.loading.hidden = true; return module; });
  return window.vellomarReady;
}

// A maze file from the picker or a drop. The game reads at most 1 MiB of it, so no more than a
// little over that is loaded, whatever the file's size.
function playMazeFile(file) {
  if (!file) return;
  file.slice(0, (1 << 20) + 1).arrayBuffer().then((bytes) => {
    lastMaze = new Uint8Array(bytes);
    startGame(lastMaze);
  });
}

document.getElementById('maze-file').addEventListener('change', (event) => {
  playMazeFile(event.target.files[0]);
  event.target.value = '';
});
document.getElementById('shipped').addEventListener('click', () => { lastMaze = null; startGame(null); });
document.getElementById('again').addEventListener('click', () => startGame(lastMaze));
window.addEventListener('dragover', (event) => { event.preventDefault(); document.body.classList.add('dragging'); });
window.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
window.addEventListener('drop', (event) => {
  event.preventDefault();
  document.body.classList.remove('dragging');
  playMazeFile(event.dataTransfer.files[0]);
});

// exit() ends a game by throwing out of whatever the game was doing (a key handler, a frame):
// that is its way of stopping, not an error of the page.
window.addEventListener('error', (event) => {
  if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
});

startGame(null);
