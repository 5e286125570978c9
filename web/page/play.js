// Starting and ending games on the page. Each game is a fresh instance of the game's module on a
// fresh canvas, so playing again, or playing another maze, starts from the very beginning, as
// starting the program again would. A maze the player gives is written over the shipped
// maze.txt before the game starts; when the game refuses it, its one line shows on the page and
// the shipped maze is played instead.
//
// Every game is recorded as it is played (the module writes /game.rec), and the end screen
// saves it. A recording given to Watch is shown at its pace, with the keys as they are pressed
// and the controls of watch-controls.js;
// Time it (or the address ?time, main.js) replays one with a frame after every tick as fast as
// the page can draw, and shows the same figures as vellomar-demo time.
import createVellomar from './vellomar.js';
import { gameKeys, mostMazeFileBytes } from './game-constants.js';

const kMostRecordingBytes = 64 << 20;  // a longer recording is refused, not loaded

// The game's code, compiled once as it streams in (index.html starts its download with the
// page's) and instantiated afresh for every game. A server that does not send it as
// application/wasm cannot stream it: then it is compiled once it is whole.
let gameCode = null;
function compiledGame() {
  if (!gameCode) {
    const url = new URL('vellomar.wasm', import.meta.url);
    gameCode = WebAssembly.compileStreaming(fetch(url))
      .catch(() => fetch(url).then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
    gameCode.catch(() => { gameCode = null; });  // the next game tries again
  }
  return gameCode;
}
const keyNames = { [gameKeys.quit]: 'Esc' };

// `audio`: audio.js's, which plays the game's cues; `ear`: ear.js's, the sound guide;
// `watchControls`: watch-controls.js's, shown while a recording is watched at its pace.
export function createPlay(audio, ear, watchControls) {
  const $ = (id) => document.getElementById(id);
  const page = {
    end: $('end'), loading: $('loading'), message: $('message'), timing: $('timing'), keysShown: $('keys-shown'),
  };
  // With ?test the page paces nothing itself: a test seeds, ticks and draws through the module.
  const manualPacing = new URLSearchParams(location.search).has('test');

  let current = null;  // the running game's module
  let latest = null;  // the module of the game started last, running or not
  let ready = Promise.resolve(null);  // latest's start, settled once it has loaded (or failed to)
  let lastMaze = null;  // the bytes of the player's maze, or null for the shipped one
  let lastRecording = null;  // {name, bytes} of the recording last watched
  let lastGame = null;  // the module of the last game played (not a replay), for its recording
  let timing = null;  // the lines of the last timed replay
  let replayEnded = null;  // {status, printed} of the last replay, once it has ended
  let firstStarted;  // settles when the page's first game has loaded, whatever becomes of it
  const firstStart = new Promise((resolve) => { firstStarted = resolve; });
  let keyTimer = 0;

  function showMessage(text) {
    page.message.textContent = text;
    page.message.hidden = !text;
  }

  function freshCanvas() {
    const old = $('canvas');
    const canvas = old.cloneNode(false);  // with the old one's names for screen readers
    canvas.width = canvas.height = 500;
    old.replaceWith(canvas);
    return canvas;
  }

  function gameEnded(module, status, printed) {
    if (module !== current) return;
    current = null;
    try { module._vellomarStop(); } catch (e) { /* the runtime has gone already */ }
    if (module.replayMode) {
      // How the replay went, in the demo's own lines.
      watchControls.hide();
      page.keysShown.hidden = true;
      if (module.replayMode === 'time' && printed.length > 1) {
        page.timing.textContent = printed.join('\n');
        page.timing.hidden = false;
        timing = printed.slice();
      } else {
        // The verdict, and after a watched replay whose every digest matched, the run's result.
        showMessage(printed.length ? printed.join('\n') : 'The recording could not be replayed.');
      }
      replayEnded = { status, printed: printed.slice() };
      return;
    }
    if (module.onEnd) {
      module.onEnd(status, printed);  // the maze editor's Play takes the page back
      return;
    }
    if (status === 1) {
      // The game's own line, as it prints it.
      const line = printed.length ? printed[printed.length - 1] : 'The game could not start.';
      if (lastMaze !== null) {
        showMessage(line + ' (playing the shipped maze instead)');
        lastMaze = null;
        start(null, { keepMessage: true });
      } else {
        showMessage(line);
      }
      return;
    }
    lastGame = module;
    $('end-orbs').textContent = module._vellomarOrbsTaken();
    $('end-ottos').textContent = module._vellomarOttosTaken();
    page.end.hidden = false;
    $('again').focus();
  }

  // The bytes of the last game's recording, or null.
  function lastGameRecording() {
    try { return lastGame ? lastGame.FS.readFile('/game.rec') : null; } catch (e) { return null; }
  }

  function saveLastGame() {
    const bytes = lastGameRecording();
    if (!bytes) return;
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'text/plain' }));
    link.download = 'vellomar-game.rec';
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  }

  function showKey(code) {
    page.keysShown.textContent = keyNames[code] || String.fromCharCode(code);
    page.keysShown.hidden = false;
    clearTimeout(keyTimer);
    keyTimer = setTimeout(() => { page.keysShown.hidden = true; }, 400);
  }

  function stop() {
    watchControls.hide();
    if (current) {
      try { current._vellomarStop(); } catch (e) { /* ended */ }
      current = null;
    }
  }

  // Starts a game on `mazeBytes` (null: the shipped maze). replay: {mode: 'play' or 'time', name,
  // bytes} shows or times a recording instead of playing; onEnd(status, printed), when given, is
  // called when the game ends instead of the end screen. Returns the game's start (ready()).
  function start(mazeBytes, { keepMessage = false, replay = null, onEnd = null } = {}) {
    stop();
    if (!keepMessage) showMessage('');
    page.end.hidden = true;
    page.timing.hidden = true;
    replayEnded = null;
    page.loading.hidden = false;
    const canvas = freshCanvas();
    const printed = [];
    const module = {
      canvas,
      manualPacing,
      print: (line) => { printed.push(line); console.log(line); },
      printErr: (line) => console.warn(line),
      arguments: replay ? [replay.mode, replay.name] : [],
      replayMode: replay ? replay.mode : null,
      onEnd,
      showKey,
      preRun: [(m) => {
        if (mazeBytes) m.FS.writeFile('/maze.txt', mazeBytes);
        if (replay) m.FS.writeFile(replay.name, replay.bytes);
      }],
      // Every end of the game passes here: Esc, or a file the game refuses.
      quit: (status, toThrow) => { gameEnded(module, status, printed); throw toThrow; },
      loadCues: (names) => audio.loadCues(names),
      playCue: (name) => audio.playCue(name),
      playChirp: (name) => audio.playChirp(name),
      playGuideTone: (timbre, frequency, bearing, gain) => ear.playGuideTone(timbre, frequency, bearing, gain),
      guideNews: (text) => ear.guideNews(text),
      instantiateWasm: (imports, receive) => {
        code.then((compiled) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)));
        return {};
      },
    };
    const code = compiledGame();
    current = latest = module;
    // The game's calls work once it has started (module.started); tests wait for that. Code
    // that failed to load fails the start too.
    ready = Promise.all([createVellomar(module), code]).then(([started]) => started).then(
      () => {
        // A game stopped while it was loading (another started, or the maze editor opened) stops now.
        if (module !== current) {
          try { module._vellomarStop(); } catch (e) { /* ended */ }
          return module;
        }
        page.loading.hidden = true;
        module.started = true;
        if (!replay) ear.attach(module);
        module.startedAt = performance.now();
        if (module.replayMode === 'play') watchControls.show(module);
        canvas.focus({ focusVisible: false });
        return module;
      },
      () => {
        page.loading.hidden = true;
        return module;
      });
    ready.then(firstStarted);
    return ready;
  }

  // Plays the player's maze (null: the shipped one); a maze the game refuses gives way to the
  // shipped one.
  function playMaze(bytes, options) {
    lastMaze = bytes;
    return start(lastMaze, options);
  }

  // A maze file from the picker or a drop. The game reads no more of a maze file than
  // mostMazeFileBytes, so no more than a byte over that is loaded, whatever the file's size.
  function playMazeFile(file) {
    if (!file) return;
    file.slice(0, mostMazeFileBytes + 1).arrayBuffer().then((bytes) => playMaze(new Uint8Array(bytes)));
  }

  // A recording from the picker or a drop, shown at its pace; its name as the player knows it
  // names it in what the replay says.
  function watchRecordingFile(file, mode = 'play') {
    if (!file) return;
    if (file.size > kMostRecordingBytes) {
      showMessage(file.name + ': the recording is larger than 64 MiB');
      return;
    }
    file.arrayBuffer().then((bytes) => {
      lastRecording = { name: file.name.replace(/[^A-Za-z0-9._-]/g, '_') || 'recording.rec', bytes: new Uint8Array(bytes) };
      start(null, { replay: { mode, ...lastRecording } });
    });
  }

  // Times the recording last watched, or the shipped one.
  function timeIt() {
    if (lastRecording) return start(null, { replay: { mode: 'time', ...lastRecording } });
    return fetch('recordings/shipped.rec').then((response) => response.arrayBuffer()).then((bytes) =>
      start(null, { replay: { mode: 'time', name: 'shipped.rec', bytes: new Uint8Array(bytes) } }));
  }

  $('maze-file').addEventListener('change', (event) => {
    playMazeFile(event.target.files[0]);
    event.target.value = '';
  });
  $('shipped').addEventListener('click', () => playMaze(null));
  $('again').addEventListener('click', () => start(lastMaze));
  $('save-game').addEventListener('click', saveLastGame);
  $('recording-file').addEventListener('change', (event) => {
    watchRecordingFile(event.target.files[0]);
    event.target.value = '';
  });
  $('time-it').addEventListener('click', () => timeIt());
  window.addEventListener('dragover', (event) => {
    event.preventDefault();
    document.body.classList.add('dragging');
  });
  window.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    document.body.classList.remove('dragging');
    const file = event.dataTransfer.files[0];
    if (file && /\.rec$/i.test(file.name)) watchRecordingFile(file);
    else playMazeFile(file);
  });
  // exit() ends a game by throwing out of whatever the game was doing (a key handler, a frame):
  // that is its way of stopping, not an error of the page.
  window.addEventListener('error', (event) => {
    if (event.error && event.error.name === 'ExitStatus') event.preventDefault();
  });

  return {
    playMaze,
    // The shipped maze, with `message` (one line) shown above it.
    playShipped: (message = '') => {
      const started = playMaze(null, { keepMessage: true });
      showMessage(message);
      return started;
    },
    // The last maze played again (the player's, or the shipped one).
    again: () => start(lastMaze),
    // A game of the editor's maze, which hands the page back to the editor when it ends.
    forEditor: (bytes, onEnd) => start(bytes, { onEnd }),
    timeIt,
    stop,
    showMessage,
    // The module of the game started last, and its start (settled once it has loaded).
    game: () => latest,
    ready: () => ready,
    // Settles once the page's first game has loaded, or failed to.
    firstStart,
    recording: lastGameRecording,
    timing: () => timing,
    replayEnded: () => replayEnded,
  };
}
