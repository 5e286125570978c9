// The page's entry: makes each part of the page and hands it the parts it needs, then starts
// what the address asks for. Every feature of the page is reached from here:
//   audio.js        the game's sound cues through Web Audio
//   ear.js          Play by ear: the switch, the sound guide's tones and words
//   play.js         starting and ending games, Watch, Time it, the end screen; the game's code
//                   (game-code.js: vellomar.js and its wasm, and WebGL readied off the page's
//                   thread by graphics-warmup.js)
//   watch-controls.js  pause, steps, jumps and the position bar of a recording watched at its pace
//   fit.js          the game's square as large as fits, and full screen
//   touch.js        the on-screen controls
//   gamepad.js      gamepads, pressing the game's keys (key-events.js, which touch.js shares)
//   editor.js       Make a maze: the maze editor (its parts: editor-*.js, edit-history.js,
//                   maze-text.js, and maze-tools.js, which loads mazetools.js when it opens)
//   linked-maze.js  a maze link in the address (maze-link.js reads and writes links)
//   challenge.js    challenges: a run raced by its link or file, offered when a game takes every
//                   orb (challenge-link.js reads and writes the links; recording-compact.js,
//                   link-bytes.js)
//   offline.js      the service worker (sw.js), once the first game has started
// game-constants.js, which the build writes from the game's headers, gives every part what it
// must know of the game.
import { createAudio } from './audio.js';
import { createEar } from './ear.js';
import { createPlay } from './play.js';
import { createWatchControls } from './watch-controls.js';
import { createFit } from './fit.js';
import { createTouchControls } from './touch.js';
import { createGamepads } from './gamepad.js';
import { createEditor } from './editor.js';
import { loadMazeTools } from './maze-tools.js';
import { linkInAddress } from './maze-link.js';
import { createLinkedMaze } from './linked-maze.js';
import { challengeInAddress } from './challenge-link.js';
import { createChallenges } from './challenge.js';
import { keepOffline } from './offline.js';

const audio = createAudio();
const ear = createEar(audio);
const play = createPlay(audio, ear, createWatchControls());
const fit = createFit();
const touch = createTouchControls(fit);
createGamepads(touch);
const editor = createEditor(play, loadMazeTools);
const linked = createLinkedMaze(play, editor);
const challenges = createChallenges(play);
keepOffline(play.firstStart);

// The first game: a maze link's maze, a challenge link's run checked, the timed replay of
// shipped.rec (?time), or the shipped maze once the player presses Play. When the editor was
// open as the page was left, the game starts at once and the editor opens over it, taking its
// maze.
const timed = new URLSearchParams(location.search).has('time');
if (!linkInAddress() && !challengeInAddress() && !timed && !editor.wasOpen()) {
  play.offerFirstGame();
} else {
  play.hideStartPanel();
  if (linkInAddress()) {
    linked.playLinkedMaze();
  } else if (challengeInAddress()) {
    challenges.openLinked();
  } else {
    if (timed) play.timeIt();
    else play.playMaze(null);
    if (editor.wasOpen()) editor.open();
  }
}

// The page's one object for its tests (and the benchmarks), the only name it puts on window:
//   game       the module of the game started last (its calls work once game.started is set)
//   ready      that game's start, a promise of its module
//   timing     the lines of the last Time it, or null
//   replayEnded  {status, printed} once a watched or timed recording has ended, else null
//   recording()  the bytes of the last game's recording, or null
//   audio      audio.js's (ready(), log, context())
//   ear        ear.js's (on(), log: the guide's tones started, told: its words)
//   touch      touch.js's repeat figures (repeatDelay, repeatInterval)
//   editor     editor.js's (open, bytes, report, timings, checkPending, pointAt, highlighted)
//   challenge  the challenge last checked ({name, goalTick, orbs, time}), or null
//   mazeTools  maze-tools.js's loader: a promise of the editor's tools
window.vellomar = Object.freeze({
  get game() { return play.game(); },
  get ready() { return play.ready(); },
  get timing() { return play.timing(); },
  get replayEnded() { return play.replayEnded(); },
  recording: play.recording,
  audio,
  ear,
  touch,
  editor,
  get challenge() { return challenges.run(); },
  mazeTools: loadMazeTools,
});
