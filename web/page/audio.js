// The game's sound cues through Web Audio. The game names the files to load as it starts
// (loadCues); browsers let a page start audio only after the player has done something, so the
// context is made, and the cues loaded, at the first key press or click. A new cue stops the one
// still sounding; the bird's chirps play over everything.
export function createAudio() {
  let cueNames = [];
  let context = null;
  const buffers = {};
  let cueSource = null;
  // What was asked for and what was started, for the page's tests.
  const log = [];

  function load(names) {
    for (const name of names) {
      if (name in buffers) continue;
      buffers[name] = null;  // asked for
      fetch('sounds/' + name.replace(/\.au$/, '.wav'))
        .then((response) => response.arrayBuffer())
        .then((bytes) => context.decodeAudioData(bytes))
        .then((buffer) => { buffers[name] = buffer; })
        .catch(() => {});  // a cue that cannot load stays silent
    }
  }

  function start() {
    if (context) {
      if (context.state === 'suspended') context.resume();
      return;
    }
    context = new AudioContext();
    load(cueNames);
  }

  // The files the game will cue; each game of the page names them again.
  function loadCues(names) {
    cueNames = names;
    if (context) load(names);
  }

  function play(name, replacesCue) {
    const entry = { name, started: false, contextState: context ? context.state : 'none' };
    log.push(entry);
    if (!context || !buffers[name]) return;
    const source = context.createBufferSource();
    source.buffer = buffers[name];
    source.connect(context.destination);
    if (replacesCue) {
      if (cueSource) cueSource.stop();
      cueSource = source;
    }
    source.start();
    entry.started = true;
  }

  for (const event of ['keydown', 'pointerdown']) window.addEventListener(event, start);

  return {
    start,
    loadCues,
    playCue: (name) => play(name, true),
    playChirp: (name) => play(name, false),
    log,
    ready: () => context !== null && cueNames.length > 0 && cueNames.every((name) => buffers[name]),
    context: () => context,
  };
}
