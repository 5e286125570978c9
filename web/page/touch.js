// On-screen controls for playing on a touch screen: a button for each of the game's keys. They
// appear by themselves on a touch screen, and anywhere once the player asks for them (the
// choice is remembered). A button raises the very key events the keyboard raises, on the
// game's canvas, so the game cannot tell them from keys. Holding forward or a turn repeats
// like a key held on a desktop keyboard, and each finger holds its own button, so walking and
// turning go together.
import { gameKey, sendKey } from './key-events.js';

// `fit`: fit.js's, for the stage's own full-screen control and to fit the square again.
export function createTouchControls(fit) {
  // Held like a key under the common desktop defaults: the first repeat after half a second,
  // then 30 a second.
  const kRepeatDelay = 500;  // milliseconds
  const kRepeatInterval = 1000 / 30;
  const kChoiceKey = 'vellomar.onScreenControls';  // read by index.html as the page loads

  const controls = [
    { does: 'turnLeft', name: 'Turn left', text: '\u21b6', area: 'turns', repeats: true },
    { does: 'turnRight', name: 'Turn right', text: '\u21b7', area: 'turns', repeats: true },
    { does: 'stepForward', name: 'Step forward', text: '\u2191', area: 'forward', repeats: true },
    { does: 'toggleMap', name: 'Map view', text: 'Map', area: 'toggles' },
    { does: 'toggleFog', name: 'Fog', text: 'Fog', area: 'toggles' },
    { does: 'toggleTextures', name: 'Textures', text: 'Textures', area: 'toggles' },
    { does: 'quit', name: 'End the game', text: 'End', area: 'toggles' },
  ].map((control) => ({ ...control, ...gameKey(control.does) }));

  // What each finger (pointer) holds: its button and its repeat timer.
  const held = new Map();

  function hold(control, button, pointerId) {
    sendKey(control, 'keydown', false);
    const entry = { control, button, timer: 0 };
    if (control.repeats) {
      // Each repeat is due at a fixed time from the press, so a late timer does not slow the rate.
      const start = performance.now();
      let count = 0;
      const next = () => {
        entry.timer = setTimeout(() => {
          sendKey(control, 'keydown', true);
          ++count;
          next();
        }, Math.max(0, start + kRepeatDelay + count * kRepeatInterval - performance.now()));
      };
      next();
    }
    held.set(pointerId, entry);
    button.classList.add('held');
  }

  function release(pointerId) {
    const entry = held.get(pointerId);
    if (!entry) return;
    held.delete(pointerId);
    clearTimeout(entry.timer);
    if (![...held.values()].some((other) => other.button === entry.button)) entry.button.classList.remove('held');
    sendKey(entry.control, 'keyup', false);
  }

  function releaseAll() {
    for (const pointerId of [...held.keys()]) release(pointerId);
  }

  function makeButton(control) {
    const button = document.createElement('button');
    button.type = 'button';
    button.className = `touch-${control.area}`;
    button.textContent = control.text;
    button.setAttribute('aria-label', control.name);
    button.setAttribute('aria-keyshortcuts', control.key);
    button.addEventListener('pointerdown', (event) => {
      if (event.button !== 0) return;  // a mouse's other buttons
      // No focus moves, no text is selected and no mouse events follow: the press is the key's.
      event.preventDefault();
      button.setPointerCapture(event.pointerId);
      hold(control, button, event.pointerId);
    });
    for (const ending of ['pointerup', 'pointercancel', 'lostpointercapture']) {
      button.addEventListener(ending, (event) => release(event.pointerId));
    }
    // Enter or Space on a focused button (a click with no pointer): one press.
    button.addEventListener('click', (event) => {
      if (event.detail !== 0) return;
      sendKey(control, 'keydown', false);
      sendKey(control, 'keyup', false);
    });
    return button;
  }

  const panel = document.createElement('div');
  panel.id = 'touch-controls';
  panel.setAttribute('role', 'group');
  panel.setAttribute('aria-label', 'Game controls');
  const groups = {};
  for (const area of ['turns', 'forward', 'toggles']) {
    groups[area] = document.createElement('div');
    groups[area].className = `touch-area touch-area-${area}`;
    panel.appendChild(groups[area]);
  }
  for (const control of controls) groups[control.area].appendChild(makeButton(control));
  const stageFullScreen = fit.makeFullScreenButton();
  stageFullScreen.className = 'touch-toggles';
  groups.toggles.appendChild(stageFullScreen);
  panel.addEventListener('contextmenu', (event) => event.preventDefault());
  document.getElementById('stage').appendChild(panel);

  const toggle = document.getElementById('on-screen-controls');
  function show(on) {
    document.body.classList.toggle('touch', on);
    toggle.setAttribute('aria-pressed', String(on));
    if (!on) releaseAll();
    fit.fit();
  }
  toggle.addEventListener('click', () => {
    const on = !document.body.classList.contains('touch');
    try { localStorage.setItem(kChoiceKey, on ? 'on' : 'off'); } catch (e) { /* kept for this visit only */ }
    show(on);
  });
  // A finger lifted while the page was away never says so.
  window.addEventListener('blur', releaseAll);
  document.addEventListener('visibilitychange', releaseAll);
  // As the page loaded, index.html chose: the player's choice, or else whether this is a touch screen.
  show(document.body.classList.contains('touch'));

  return { repeatDelay: kRepeatDelay, repeatInterval: kRepeatInterval };
}
