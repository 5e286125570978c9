// The key events a key of the game raises, as a keyboard with a US layout raises them, sent to
// the game's canvas: the page's other controls (touch.js, gamepad.js) press the game's keys this
// way, so the game, and its recording, cannot tell them from the keyboard.
import { gameKeys } from './game-constants.js';

// The events' fields for the key the game calls `does` (a name in gameKeys).
export function gameKey(does) {
  const code = gameKeys[does];
  if (code === gameKeys.quit) return { key: 'Escape', code: 'Escape', keyCode: code };
  const letter = String.fromCharCode(code);
  return { key: letter, code: `Key${letter.toUpperCase()}`, keyCode: letter.toUpperCase().charCodeAt(0) };
}

// Raises `type` ('keydown' or 'keyup') for `key` (gameKey's fields); `repeat` marks a held key's.
export function sendKey(key, type, repeat) {
  const target = document.getElementById('canvas') || window;
  target.dispatchEvent(new KeyboardEvent(type, {
    key: key.key, code: key.code, keyCode: key.keyCode, which: key.keyCode,
    repeat, bubbles: true, cancelable: true,
  }));
}
