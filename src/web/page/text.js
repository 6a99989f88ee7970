// Making the page's elements.

export function el(tag, attributes = {}, ...children) {
  const e = document.createElement(tag);
  for (const [k, v] of Object.entries(attributes)) {
    if (v === false || v === null || v === undefined) continue;
    if (k === 'text') e.textContent = v;
    else if (k === 'class') e.className = v;
    else e.setAttribute(k, v === true ? '' : v);
  }
  for (const c of children) if (c !== null && c !== undefined) e.append(c);
  return e;
}

// Shows a text in an element, only when it differs and by changing its Text
// node in place: a new node (textContent, an output's value) is styled and
// laid out anew.
export function showText(e, text) {
  const t = e.firstChild;
  if (t && t.nodeType === Node.TEXT_NODE && t === e.lastChild) {
    if (t.data !== text) t.data = text;
  } else if (e.textContent !== text || t) {
    e.replaceChildren(document.createTextNode(text));
  }
}

// A line that is shown only while it has words.
export function showLine(e, text) {
  showText(e, text);
  if (e.hidden !== !text) e.hidden = !text;
}

// Texts the binding packed into one string: each as its length, ':' and the
// text.
export function unpack(packed) {
  const texts = [];
  for (let i = 0; i < packed.length;) {
    const colon = packed.indexOf(':', i), end = colon + 1 + Number(packed.slice(i, colon));
    texts.push(packed.slice(colon + 1, end));
    i = end;
  }
  return texts;
}
