// A challenge in the page's address: after "#challenge=", a recorded run (its maze inside it)
// in its shorter form (recording-compact.js), deflated and in base64url as maze links are. The
// link carries the run as it was recorded; what it is worth is only known once the page has
// replayed it.
import { expandRecording, compactRecording, mostRecordingBytes } from './recording-compact.js';
import { deflate, fromBase64Url, inflateAtMost, toBase64Url } from './link-bytes.js';

const kPrefix = '#challenge=';
// A run whose link would be longer is offered as a file: a link this long still pastes into
// most chats and mails, and a five-minute game on the shipped maze needs about half of it.
export const kMostOfferedLinkChars = 16000;
// What the page reads from a link at most: its characters, the run's shorter form.
const kMostLinkChars = 2 << 20;
const kMostCompactBytes = 16 << 20;

// Whether the address holds a challenge link.
export function challengeInAddress() { return location.hash.startsWith(kPrefix); }

// {link} to race the recording `bytes`, or {tooLong: its length} when a file serves better
// (and {tooLong: Infinity} for bytes that are no recording as the game writes it).
export async function challengeLinkFor(bytes) {
  const compact = compactRecording(bytes);
  if (!compact) return { tooLong: Infinity };
  const link = location.href.replace(/#.*$/, '') + kPrefix + toBase64Url(await deflate(compact));
  return link.length <= kMostOfferedLinkChars ? { link } : { tooLong: link.length };
}

// {bytes} of the recording in `hash` (the address's part from '#'), or {error}: one line.
export async function runFrom(hash) {
  const damaged = { error: 'The challenge link is damaged or cut short' };
  const data = hash.slice(kPrefix.length);
  if (data.length > kMostLinkChars) return { error: 'The challenge link is too long to hold a run' };
  const compressed = fromBase64Url(data);
  if (!compressed) return damaged;
  let compact;
  try {
    compact = await inflateAtMost(compressed, kMostCompactBytes);
  } catch (error) {
    return damaged;
  }
  const run = compact && expandRecording(compact, mostRecordingBytes);
  if (!compact || (run && run.tooLarge)) return { error: 'The challenge link holds more than a run can be' };
  return run ? { bytes: run.bytes } : damaged;
}
