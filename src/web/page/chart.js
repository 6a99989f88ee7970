// The monthly chart as SVG: per month the energy the water needs and the
// energy the system gives (bars, kcal/gün, left axis) and the coverage
// (points on a line, %, right axis), drawn from the cells' texts as the
// window's chart draws them.
import { numberOf, axisText } from './text.js';

export const chartTexts = {
  title: 'AYLIK ENERJİ VE KARŞILAMA',
  required: 'GEREKLİ ENERJİ',
  system: 'SİSTEMİN ÜRETTİĞİ ENERJİ',
  coverage: 'KARŞILAMA %',
  unit: 'kcal/gün',
  none: 'Henüz hesaplanmış bir değer yok',
  months: ['OCA', 'ŞUB', 'MAR', 'NİS', 'MAY', 'HAZ', 'TEM', 'AĞU', 'EYL', 'EKİ', 'KAS', 'ARA'],
};
const colours = { required: 'rgb(178,58,52)', system: 'rgb(31,78,150)', coverage: 'rgb(22,120,48)' };
const NS = 'http://www.w3.org/2000/svg';

function node(tag, attributes, text) {
  const e = document.createElementNS(NS, tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
}

// A round top for an axis: 1, 2 or 5 times a power of ten.
function niceTop(value) {
  if (!(value > 0)) return 1;
  const p = Math.pow(10, Math.floor(Math.log10(value)));
  for (const f of [1, 2, 5, 10]) if (f * p >= value) return f * p;
  return 10 * p;
}

// series: {required, system, coverage}, twelve texts each.
export function drawChart(svg, series) {
  const W = 560, H = 340, left = 64, right = 44, top = 62, bottom = 34;
  svg.replaceChildren();
  svg.setAttribute('viewBox', `0 0 ${W} ${H}`);
  svg.setAttribute('role', 'img');
  const values = {};
  for (const k of ['required', 'system', 'coverage']) values[k] = series[k].map(numberOf);
  const energies = [...values.required, ...values.system].filter((v) => v !== null);
  svg.append(node('rect', { x: 0, y: 0, width: W, height: H, fill: 'white' }));
  svg.append(node('text', { x: W / 2, y: 20, 'text-anchor': 'middle', class: 'chart-title' }, chartTexts.title));
  let lx = left;
  for (const k of ['required', 'system', 'coverage']) {
    if (k === 'coverage') {
      svg.append(node('line', { x1: lx, y1: 38, x2: lx + 14, y2: 38, stroke: colours[k], 'stroke-width': 2 }));
      svg.append(node('circle', { cx: lx + 7, cy: 38, r: 3, fill: colours[k] }));
    } else {
      svg.append(node('rect', { x: lx, y: 32, width: 14, height: 12, fill: colours[k] }));
    }
    const t = node('text', { x: lx + 18, y: 42, class: 'chart-legend' }, chartTexts[k]);
    svg.append(t);
    lx += 26 + chartTexts[k].length * 6.6;
  }
  const plotW = W - left - right, plotH = H - top - bottom;
  svg.append(node('rect', { x: left, y: top, width: plotW, height: plotH, fill: 'none', stroke: '#888' }));
  if (!energies.length && !values.coverage.some((v) => v !== null)) {
    svg.append(node('text', { x: left + plotW / 2, y: top + plotH / 2, 'text-anchor': 'middle', class: 'chart-legend' }, chartTexts.none));
    svg.setAttribute('aria-label', chartTexts.title + '. ' + chartTexts.none);
    return;
  }
  const low = Math.min(0, ...energies), high = niceTop(Math.max(0, ...energies));
  const lowTop = low < 0 ? -niceTop(-low) : 0;
  const y = (v) => top + plotH - ((v - lowTop) / (high - lowTop)) * plotH;
  const covValues = values.coverage.filter((v) => v !== null);
  const covTop = niceTop(Math.max(100, ...covValues)), covLow = Math.min(0, ...covValues);
  const cy = (v) => top + plotH - ((v - covLow) / (covTop - covLow)) * plotH;
  for (let i = 0; i <= 4; ++i) {
    const v = lowTop + ((high - lowTop) * i) / 4;
    const yy = y(v);
    svg.append(node('line', { x1: left, y1: yy, x2: left + plotW, y2: yy, stroke: '#ddd' }));
    svg.append(node('text', { x: left - 4, y: yy + 4, 'text-anchor': 'end', class: 'chart-axis' }, axisText(v)));
    const c = covLow + ((covTop - covLow) * i) / 4;
    svg.append(node('text', { x: left + plotW + 4, y: cy(c) + 4, class: 'chart-axis' }, axisText(c)));
  }
  svg.append(node('text', { x: 6, y: top - 8, class: 'chart-axis' }, chartTexts.unit));
  svg.append(node('text', { x: W - 6, y: top - 8, 'text-anchor': 'end', class: 'chart-axis' }, '%'));
  const slot = plotW / 12, bar = slot * 0.34;
  const points = [];
  for (let m = 0; m < 12; ++m) {
    const x0 = left + slot * m;
    for (const [k, dx] of [['required', slot * 0.14], ['system', slot * 0.52]]) {
      const v = values[k][m];
      if (v === null) continue;
      const a = y(Math.max(v, 0)), b = y(Math.min(v, 0));
      svg.append(node('rect', { x: x0 + dx, y: a, width: bar, height: Math.max(b - a, 0.5), fill: colours[k] }));
    }
    svg.append(node('text', { x: x0 + slot / 2, y: top + plotH + 16, 'text-anchor': 'middle', class: 'chart-axis' }, chartTexts.months[m]));
    const c = values.coverage[m];
    if (c !== null) points.push([x0 + slot / 2, cy(c)]);
  }
  if (points.length > 1) {
    svg.append(node('polyline', { points: points.map((p) => p.join(',')).join(' '), fill: 'none', stroke: colours.coverage, 'stroke-width': 2 }));
  }
  for (const [px, py] of points) svg.append(node('circle', { cx: px, cy: py, r: 3.5, fill: colours.coverage, stroke: 'white' }));
  // In words, for screen readers.
  const shown = (t, unit) => (t === '' ? 'değer yok' : `${t} ${unit}`);
  let words = chartTexts.title + '.';
  for (let m = 0; m < 12; ++m) {
    words += ` ${series.monthNames[m]}: ${chartTexts.required} ${shown(series.required[m], chartTexts.unit)}, ` +
      `${chartTexts.system} ${shown(series.system[m], chartTexts.unit)}, KARŞILAMA ${shown(series.coverage[m], '%')}.`;
  }
  svg.setAttribute('aria-label', words);
}
