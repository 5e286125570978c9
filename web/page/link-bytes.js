// Bytes in a page address: compressed with the browser's own deflate and written in base64url,
// as maze links (maze-link.js) and challenge links (challenge-link.js) carry them.
//
// A link may hold anything: a link cut short, bytes that are not deflate, or a few kilobytes
// built to inflate to gigabytes. It is inflated a little at a time and given up as soon as it
// passes what it can hold, so memory stays bounded.
const kFeedBytes = 1024;  // deflate inflates 1 KiB to at most about 1 MiB

// Bytes as base64url, without padding: safe in an address as they stand.
export function toBase64Url(bytes) {
  let text = '';
  for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
  return btoa(text).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The bytes of base64url `text`, or null when it is not that.
export function fromBase64Url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  let binary;
  try {
    binary = atob(text.replace(/-/g, '+').replace(/_/g, '/'));
  } catch (error) {
    return null;
  }
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// `bytes` compressed with raw deflate.
export async function deflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// The inflated bytes, or null when they would pass `limit`; throws on data that is not deflate
// or ends early. Input goes in a kilobyte at a time, each after the output so far is read.
export async function inflateAtMost(compressed, limit) {
  const inflater = new DecompressionStream('deflate-raw');
  const writer = inflater.writable.getWriter();
  const reader = inflater.readable.getReader();
  const feeding = (async () => {
    for (let at = 0; at < compressed.length; at += kFeedBytes) {
      await writer.ready;
      await writer.write(compressed.subarray(at, at + kFeedBytes));
    }
    await writer.close();
  })();
  feeding.catch(() => {});  // its failure is the reader's too
  const chunks = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    total += value.length;
    if (total > limit) {
      reader.cancel().catch(() => {});
      writer.abort().catch(() => {});
      return null;
    }
    chunks.push(value);
  }
  await feeding;
  const out = new Uint8Array(total);
  let at = 0;
  for (const chunk of chunks) {
    out.set(chunk, at);
    at += chunk.length;
  }
  return out;
}
