// The game's sound cues through Web Audio. Browsers let a page start audio only after the player
// has done something, so the context is made at the first key press or click. A new cue stops
// the one still sounding; the bird's chirps play over everything.
'use strict';

const vellomarAudio = (() => {
  const cueNames = ['ding.au', 'bubble.au', 'beep_arcade.au', 'beep_drop_of_water.au', 'cymbal.au',
                    'Door-1.au', 'bluejay2.au'];
  let context = null;
  const buffers = {};
  let cueSource = null;
  // What was asked for and what was started, for the page's tests.
  const log = [];

  function start() {
    if (context) {
      if (context.state === 'suspended') context.resume();
      return;
    }
    context = new AudioContext();
    for (const name of cueNames) {
      fetch('sounds/' + name.replace(/\.au$/, '.wav'))
        .then((response) => response.arrayBuffer())
        .then((bytes) => context.decodeAudioData(bytes))
        .then((buffer) => { buffers[name] = buffer; })
        .catch(() => {});  // a cue that cannot load stays silent
    }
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
    playCue: (name) => play(name, true),
    playChirp: () => play('bluejay2.au', false),
    log,
    ready: () => context !== null && Object.keys(buffers).length === cueNames.length,
    context: () => context,
  };
})();
