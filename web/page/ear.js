// Play by ear: the switch (remembered, reached with Tab, named for screen readers), the sound
// guide's tones through Web Audio, each from its direction, and its words in a polite live
// region. What the guide says is decided in the game (game/ear_guide.cpp, the same code as the
// native demo program's); the game calls playGuideTone and guideNews below.
export function createEar(audio) {
  const kChoiceKey = 'vellomar.byEar';
  const toggle = document.getElementById('by-ear');
  const region = document.getElementById('guide-news');
  let game = null;  // the module of the game being played
  // The tones started and the words told, for the page's tests.
  const log = [];
  const told = [];

  function on() { return toggle.getAttribute('aria-pressed') === 'true'; }

  function tell(module) {
    try { if (module && module._vellomarListenByEar) module._vellomarListenByEar(on() ? 1 : 0); } catch (e) { /* ended */ }
  }

  let remembered = false;
  try { remembered = localStorage.getItem(kChoiceKey) === 'on'; } catch (e) { /* storage may be off */ }
  toggle.setAttribute('aria-pressed', String(remembered));
  toggle.addEventListener('click', () => {
    const now = !on();
    toggle.setAttribute('aria-pressed', String(now));
    try { localStorage.setItem(kChoiceKey, now ? 'on' : 'off'); } catch (e) { /* kept for this visit only */ }
    region.textContent = now ? 'Play by ear on.' : 'Play by ear off.';
    tell(game);
  });

  // The timbres of media/guide_tones.cpp, made of oscillators: a pure tone (what is ahead), a
  // low thud (a blocked step), a bell (an orb), a buzz (an otto), a warble (a teleporter).
  const kShapes = [
    { type: 'sine', seconds: 0.09 },
    { type: 'sine', seconds: 0.12 },
    { type: 'sine', seconds: 0.25, partial: 2.76 },
    { type: 'square', seconds: 0.15, level: 0.5 },
    { type: 'sine', seconds: 0.22, warble: 12 },
  ];

  function playGuideTone(timbre, frequency, bearing, gain) {
    log.push({ timbre, frequency, bearing, gain });
    const context = audio.context();
    const shape = kShapes[timbre];
    if (!context || context.state !== 'running' || !shape) return;
    const now = context.currentTime;
    const end = now + shape.seconds;
    const level = context.createGain();
    level.gain.setValueAtTime(0, now);
    level.gain.linearRampToValueAtTime(gain * (shape.level || 1), now + 0.005);
    level.gain.linearRampToValueAtTime(0, end);
    // From its bearing at a fixed distance (the gain says how far): the listener looks along -z.
    const panner = new PannerNode(context, {
      panningModel: 'HRTF', distanceModel: 'linear', rolloffFactor: 0,
      positionX: -Math.sin(bearing * Math.PI / 180), positionY: 0, positionZ: -Math.cos(bearing * Math.PI / 180),
    });
    level.connect(panner).connect(context.destination);
    const voices = [new OscillatorNode(context, { type: shape.type, frequency })];
    if (shape.partial) voices.push(new OscillatorNode(context, { frequency: frequency * shape.partial }));
    if (shape.warble) {
      const wobble = new OscillatorNode(context, { frequency: shape.warble });
      const depth = new GainNode(context, { gain: frequency * 0.1 });
      wobble.connect(depth).connect(voices[0].frequency);
      voices.push(wobble);
    }
    for (const voice of voices) {
      if (voice !== voices[voices.length - 1] || !shape.warble) voice.connect(level);
      voice.start(now);
      voice.stop(end);
    }
  }

  function guideNews(text) {
    told.push(text);
    region.textContent = text;
  }

  return {
    // A game's module as it starts: the guide on or off in it as the switch says.
    attach(module) {
      game = module;
      tell(module);
    },
    playGuideTone,
    guideNews,
    on,
    log,
    told,
  };
}
