// Gamepads, through the Gamepad API's "standard" layout, polled every animation frame: each
// button or stick direction raises the key events of its key (key-events.js), so a game played
// with a pad is recorded like any other. Forward and the turns repeat while held, like a key
// held on a desktop keyboard (touch.js's figures); the toggles and End press once. While a pad
// is connected the page says which button does what.
import { gameKey, sendKey } from './key-events.js';

// `touch`: touch.js's repeat figures.
export function createGamepads(touch) {
  // Buttons by their index in the standard layout; axes 0 and 1 are the left stick (up and
  // left negative), pushed past half its travel.
  const kPushed = 0.5;
  const controls = [
    { does: 'stepForward', buttons: [0, 12], stick: (x, y) => y < -kPushed, repeats: true },
    { does: 'turnLeft', buttons: [4, 14], stick: (x) => x < -kPushed, repeats: true },
    { does: 'turnRight', buttons: [5, 15], stick: (x) => x > kPushed, repeats: true },
    { does: 'toggleMap', buttons: [3] },
    { does: 'toggleFog', buttons: [2] },
    { does: 'toggleTextures', buttons: [1] },
    { does: 'quit', buttons: [9] },
  ].map((control) => ({ ...control, key: gameKey(control.does), held: null }));
  const kNotice = 'Gamepad connected: the left stick or the arrows walk and turn (A steps forward, ' +
    'the shoulder buttons turn), Y map view, X fog, B textures, Start ends the game.';

  const notice = document.getElementById('gamepad-notice');
  const pressed = (button) => button && (typeof button === 'object' ? button.pressed : button > kPushed);

  // No pads where the browser offers none (an address that is not secure, a page that forbids them).
  function connectedPads() {
    try {
      return navigator.getGamepads ? [...navigator.getGamepads()].filter((pad) => pad && pad.connected) : [];
    } catch (e) {
      return [];
    }
  }

  function poll(now) {
    const pads = connectedPads();
    const text = pads.length ? kNotice : '';
    if (notice.textContent !== text) {
      notice.textContent = text;
      notice.hidden = !text;
    }
    for (const control of controls) {
      const down = pads.some((pad) => control.buttons.some((index) => pressed(pad.buttons[index])) ||
        (control.stick && pad.mapping === 'standard' && control.stick(pad.axes[0] || 0, pad.axes[1] || 0)));
      if (down && !control.held) {
        control.held = { since: now, repeats: 0 };
        sendKey(control.key, 'keydown', false);
      } else if (down && control.repeats &&
                 now >= control.held.since + touch.repeatDelay + control.held.repeats * touch.repeatInterval) {
        // Each repeat falls due at a fixed time from the press, as touch.js's do.
        ++control.held.repeats;
        sendKey(control.key, 'keydown', true);
      } else if (!down && control.held) {
        control.held = null;
        sendKey(control.key, 'keyup', false);
      }
    }
    requestAnimationFrame(poll);
  }
  requestAnimationFrame(poll);
}
