// The maze editor's grid kept in the browser's storage, so that a reload or a closed tab loses
// nothing. What is stored may hold anything by the time it is read back, so it is read like a file.
import { mostMazeFileBytes } from './game-constants.js';
import { MazeText } from './maze-text.js';

const kMaze = 'vellomar.editor.maze';
const kOpen = 'vellomar.editor.open';

function latin1(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return text;
}

// Whether the browser kept the bytes (its storage may be full or switched off).
export function saveMaze(bytes) {
  try {
    localStorage.setItem(kMaze, latin1(bytes));
    return true;
  } catch (error) {
    return false;
  }
}

// {maze} or {error} for what is stored, or null when nothing is.
export function loadMaze() {
  let text = null;
  try { text = localStorage.getItem(kMaze); } catch (error) { /* no storage */ }
  if (text === null) return null;
  const bytes = new Uint8Array(Math.min(text.length, mostMazeFileBytes + 1));
  for (let i = 0; i < bytes.length; ++i) bytes[i] = text.charCodeAt(i) & 255;
  return MazeText.fromBytes(bytes);
}

// Whether the editor was open when the page was left.
export function wasOpen() {
  try { return localStorage.getItem(kOpen) === '1'; } catch (error) { return false; }
}

export function setOpen(open) {
  try {
    if (open) localStorage.setItem(kOpen, '1');
    else localStorage.removeItem(kOpen);
  } catch (error) { /* not kept */ }
}
