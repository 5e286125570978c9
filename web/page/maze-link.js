// A maze in the page's address: after "#maze=" (the part after '#' never reaches a server), the
// maze file's bytes compressed with the browser's own deflate and written in base64url.
//
// Whatever a link holds, it is inflated no further than a maze file can be (link-bytes.js), and
// every failure is one line.
import { mostMazeFileBytes } from './game-constants.js';
import { deflate, fromBase64Url, inflateAtMost, toBase64Url } from './link-bytes.js';

const kPrefix = '#maze=';
// Base64 of a megabyte that deflate could not shrink, and some more: a longer link is no maze.
const kMostLinkChars = 2 << 20;

// Whether the address holds a maze link.
export function linkInAddress() { return location.hash.startsWith(kPrefix); }

// The page's address with `bytes` as its maze.
export async function linkFor(bytes) {
  return location.href.replace(/#.*$/, '') + kPrefix + toBase64Url(await deflate(bytes));
}

// {bytes} of the maze in `hash` (the address's part from '#'), or {error}: one line.
export async function mazeFrom(hash) {
  const damaged = { error: 'The maze link is damaged or cut short' };
  const data = hash.slice(kPrefix.length);
  if (data.length > kMostLinkChars) return { error: 'The maze link is too long to hold a maze' };
  const compressed = fromBase64Url(data);
  if (!compressed) return damaged;
  try {
    const bytes = await inflateAtMost(compressed, mostMazeFileBytes);
    return bytes ? { bytes } : { error: 'The maze link holds more than 1 MiB, more than a maze can be' };
  } catch (error) {
    return damaged;
  }
}
