// The share link: index.html#sizing= and the sizing file's bytes in
// base64url without padding. Nothing is sent anywhere: the sizing travels
// in the address's fragment, which a browser never sends to a server.

export function encodeSizing(bytes) {
  let binary = '';
  for (const b of bytes) binary += String.fromCharCode(b);
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The bytes of a link's sizing, or null when the text is no base64url.
export function decodeSizing(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) return null;
  const b64 = text.replace(/-/g, '+').replace(/_/g, '/') + '='.repeat((4 - (text.length % 4)) % 4);
  const binary = atob(b64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The sizing a page address holds, as base64url text, or null.
export function sizingOfHash(hash) {
  const m = /^#sizing=(.*)$/.exec(hash);
  return m ? m[1] : null;
}

export function shareLink(bytes) {
  const base = location.href.replace(/#.*$/, '');
  return base + '#sizing=' + encodeSizing(bytes);
}
