// A recording written shorter for a link. The header and the maze stay as they are; each line
// after them becomes its tick's distance from the line before and one mark:
//   key 2408 106          ->  8j          (a key from a to z as its letter)
//   key 2420 27           ->  12~27;      (any other key as its code)
//   digest 2600 0123...ef ->  180#0123...ef
//   end 2611              ->  11.
// Absolute ticks, which grow through a game and never repeat, are what deflate cannot shrink:
// the shipped recording deflates to 7.1 KB as it is and to 2.7 KB this way.
//
// Only a recording as the game writes it is written shorter, and only when it comes back byte
// for byte; expanding checks every mark, and gives up past `limit` bytes.

// The most of a recording the page reads, from a file or a link: a longer one is refused.
export const mostRecordingBytes = 64 << 20;

const latin1 = (bytes) => {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return text;
};
const bytesOf = (text) => {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i);
  return bytes;
};

// Where the header ends: after the maze's bytes and their line break, or -1.
function headerEnd(text) {
  const maze = /(^|\n)maze (\d{1,9})\n/.exec(text.slice(0, 4096));
  if (!maze) return -1;
  const end = maze.index + maze[0].length + Number(maze[2]) + 1;
  return end <= text.length && text[end - 1] === '\n' ? end : -1;
}

const kEvent = /^(key|digest|end) (0|[1-9]\d{0,14})(?: (0|[1-9]\d{0,2}|[0-9a-f]{16}))?$/;

// The shorter form of a recording's bytes, or null when they are not a recording as the game
// writes it.
export function compactRecording(bytes) {
  const text = latin1(bytes);
  const end = headerEnd(text);
  if (end < 0 || !text.endsWith('\n')) return null;
  const marks = [];
  let last = 0;
  for (const line of text.slice(end, -1).split('\n')) {
    const m = kEvent.exec(line);
    if (!m) return null;
    const tick = Number(m[2]);
    if (tick < last) return null;
    const distance = tick - last;
    last = tick;
    if (m[1] === 'key') {
      const code = Number(m[3]);
      if (m[3] === undefined || m[3].length > 3 || code > 255) return null;
      marks.push(distance + (code >= 97 && code <= 122 ? String.fromCharCode(code) : `~${code};`));
    } else if (m[1] === 'digest') {
      if (m[3] === undefined || m[3].length !== 16) return null;
      marks.push(`${distance}#${m[3]}`);
    } else {
      if (m[3] !== undefined) return null;
      marks.push(`${distance}.`);
    }
  }
  const compact = bytesOf(text.slice(0, end) + marks.join(''));
  const back = expandRecording(compact, bytes.length);
  return back && back.bytes && back.bytes.length === bytes.length && back.bytes.every((b, i) => b === bytes[i]) ? compact : null;
}

const kMark = /(\d{1,15})(?:([a-z])|~(\d{1,3});|#([0-9a-f]{16})|(\.))/y;

// {bytes} of the recording in its shorter form `compact`, {tooLarge} when it would expand past
// `limit` bytes, or null when `compact` is not that form.
export function expandRecording(compact, limit) {
  const text = latin1(compact);
  const end = headerEnd(text);
  if (end < 0) return null;
  if (end > limit) return { tooLarge: true };
  const lines = [text.slice(0, end)];
  let size = end;
  let tick = 0;
  kMark.lastIndex = end;
  while (kMark.lastIndex < text.length) {
    const m = kMark.exec(text);
    if (!m) return null;
    tick += Number(m[1]);
    let line;
    if (m[2]) line = `key ${tick} ${m[2].charCodeAt(0)}\n`;
    else if (m[3] !== undefined) line = `key ${tick} ${Number(m[3])}\n`;
    else if (m[4]) line = `digest ${tick} ${m[4]}\n`;
    else line = `end ${tick}\n`;
    size += line.length;
    if (size > limit) return { tooLarge: true };
    lines.push(line);
  }
  return { bytes: bytesOf(lines.join('')) };
}
