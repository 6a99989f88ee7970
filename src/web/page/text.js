// Small helpers on the sheet's texts.

// The number a cell's text shows (decimal comma), or null for a text that
// is empty or no number.
export function numberOf(text) {
  const t = String(text).trim();
  if (!/^[-+]?(\d+([.,]\d*)?|[.,]\d+)$/.test(t)) return null;
  const v = Number(t.replace(',', '.'));
  return Number.isFinite(v) ? v : null;
}

// A number for an axis: decimal comma, no more decimals than needed.
export function axisText(value) {
  return String(Math.round(value * 100) / 100).replace('.', ',');
}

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
