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
// the page can draw, and shows the same figures as vellomar-demo time. A challenge's run is
// checked by replaying it once, as vellomar-demo check does, and raced as vellomar-demo race
// races it (challenge.js offers both).
import { gameKeys, mostMazeFileBytes } from './game-constants.js';
import { mostRecordingBytes } from './recording-compact.js';
import { gameCode, afterFirstPaint } from './game-code.js';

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
  const gameEndedListeners = [];  // called with what the end screen shows of each game that ended
  // Settles when the page's first game has loaded, whatever becomes of it, or once the game's
  // code is in while the page waits for Play.
  let firstStarted;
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
    if (module.onEnd) {
      module.onEnd(status, printed);  // the maze editor's Play takes the page back; a check is done
      return;
    }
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
    const ended = {
      goalTick: module._vellomarGoalTick(),
      result: module.UTF8ToString(module._vellomarResultLine()),
      race: module.race || null,
      raceSummary: module.UTF8ToString(module._vellomarRaceSummary()),
    };
    page.end.hidden = false;
    $('again').focus();
    for (const listener of gameEndedListeners) listener(ended);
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

  // Starts a game on `mazeBytes` (null: the shipped maze). replay: {mode: 'play', 'time' or
  // 'check', name, bytes} shows, times or checks a recording instead of playing; race: {name,
  // bytes, onResult} races that recorded run on its maze (onResult(line) when the player takes
  // the last orb); onEnd(status, printed), when given, is called when the game ends instead of
  // the end screen. Returns the game's start (ready()).
  function start(mazeBytes, { keepMessage = false, replay = null, race = null, onEnd = null } = {}) {
    stop();
    if (!keepMessage) showMessage('');
    for (const over of document.querySelectorAll('.over-game')) over.hidden = true;  // the end screen, a challenge
    page.timing.hidden = true;
    replayEnded = null;
    page.loading.hidden = false;
    const canvas = freshCanvas();
    const printed = [];
    const recorded = replay || race;  // the recording the module reads
    const module = {
      canvas,
      manualPacing,
      print: (line) => { printed.push(line); console.log(line); },
      printErr: (line) => console.warn(line),
      arguments: replay ? [replay.mode, replay.name] : race ? ['race', race.name] : [],
      replayMode: replay ? replay.mode : null,
      race,
      raceResult: race ? race.onResult : null,
      onEnd,
      showKey,
      preRun: [(m) => {
        if (mazeBytes) m.FS.writeFile('/maze.txt', mazeBytes);
        if (recorded) m.FS.writeFile(recorded.name, recorded.bytes);
      }],
      // Every end of the game passes here: Esc, or a file the game refuses.
      quit: (status, toThrow) => { gameEnded(module, status, printed); throw toThrow; },
      loadCues: (names) => audio.loadCues(names),
      playCue: (name) => audio.playCue(name),
      playChirp: (name) => audio.playChirp(name),
      playGuideTone: (timbre, frequency, bearing, gain) => ear.playGuideTone(timbre, frequency, bearing, gain),
      guideNews: (text) => ear.guideNews(text),
      instantiateWasm: (imports, receive) => {
        code.then(([, compiled]) => WebAssembly.instantiate(compiled, imports).then((instance) => receive(instance, compiled)));
        return {};
      },
    };
    const code = gameCode();
    current = latest = module;
    // The game's calls work once it has started (module.started); tests wait for that. Code
    // that failed to load fails the start too.
    ready = code.then(([createVellomar]) => createVellomar(module)).then(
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

  // A recording from a picker or a drop: a promise of {name, bytes}, its name as the player
  // knows it (for what the replay says), or of null when there is none or it is too large.
  function readRecordingFile(file) {
    if (!file) return Promise.resolve(null);
    if (file.size > mostRecordingBytes) {
      showMessage(file.name + ': the recording is larger than 64 MiB');
      return Promise.resolve(null);
    }
    return file.arrayBuffer().then((bytes) =>
      ({ name: file.name.replace(/[^A-Za-z0-9._-]/g, '_') || 'recording.rec', bytes: new Uint8Array(bytes) }));
  }

  // A recording from the picker or a drop, shown at its pace.
  function watchRecordingFile(file) {
    readRecordingFile(file).then((recording) => {
      if (!recording) return;
      lastRecording = recording;
      start(null, { replay: { mode: 'play', ...lastRecording } });
    });
  }

  // Replays the recorded run `run` ({name, bytes}) once, as vellomar-demo check does; a promise
  // of {status, printed} (its verdict, then its result). The canvas shows the run's maze as it
  // began, or nothing when the run is refused.
  function checkRun(run) {
    return new Promise((resolve) => {
      let ended = false;
      const onEnd = (status, printed) => {
        if (ended) return;
        ended = true;
        if (status !== 0) freshCanvas();
        replayEnded = { status, printed: printed.slice() };
        resolve(replayEnded);
      };
      start(null, { replay: { mode: 'check', ...run }, onEnd }).then((module) => {
        if (!module.started && module === latest) onEnd(1, ['The game could not start.']);
      });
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
  $('play').addEventListener('click', () => playMaze(null));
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
    // Where the address starts something else, the start panel that the page shows as it loads.
    hideStartPanel: () => { $('start').hidden = true; },
    // The shipped maze on the player's word: the start panel's Play (shown as the page loads)
    // takes the focus, so that Enter starts the game. Until then no game runs, and the page's
    // thread stays free while the game's code streams in.
    offerFirstGame: () => {
      if ($('play').hasAttribute('data-pressed')) {  // pressed while the page was still loading
        playMaze(null);
        return;
      }
      $('start').hidden = false;
      $('play').focus({ focusVisible: false });
      // The game's code once the page has painted, so that it does not hold up the first paint
      // on a slow network (in a tab out of sight, on Play).
      afterFirstPaint(() => gameCode().then(() => firstStarted(null), () => { /* Play tries again */ }));
    },
    // The shipped maze, with `message` (one line) shown above it.
    playShipped: (message = '') => {
      const started = playMaze(null, { keepMessage: true });
      showMessage(message);
      return started;
    },
    // The last maze played again (the player's, or the shipped one).
    again: () => start(lastMaze),
    checkRun,
    readRecordingFile,
    // Races the recorded run {name, bytes}, onResult(line) told both times when the player takes
    // the last orb.
    race: (run, onResult) => start(null, { race: { ...run, onResult } }),
    // Shows the recording {name, bytes} at its pace.
    watch: (run) => {
      lastRecording = run;
      return start(null, { replay: { mode: 'play', ...run } });
    },
    // listener({goalTick, result, race, raceSummary}) is called as the end screen shows a game:
    // when its player took the last orb (-1: never), its result line, the run it raced ({name,
    // bytes}) and both times, or null and ''.
    onGameEnded: (listener) => { gameEndedListeners.push(listener); },
    saveLastGame,
    // A game of the editor's maze, which hands the page back to the editor when it ends.
    forEditor: (bytes, onEnd) => start(bytes, { onEnd }),
    timeIt,
    stop,
    showMessage,
    // The module of the game started last, and its start (settled once it has loaded).
    game: () => latest,
    ready: () => ready,
    // Settles once the page's first game has loaded, or failed to, or once the game's code is
    // in while the page waits for Play.
    firstStart,
    recording: lastGameRecording,
    timing: () => timing,
    replayEnded: () => replayEnded,
  };
}
