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

const W = 560, H = 340, LEFT = 64, RIGHT = 44, TOP = 62, BOTTOM = 34;
const PLOT_W = W - LEFT - RIGHT, PLOT_H = H - TOP - BOTTOM, SLOT = PLOT_W / 12, BAR = SLOT * 0.34;
const BAR_AT = { required: SLOT * 0.14, system: SLOT * 0.52 };

// The chart's elements, made once; a redraw only moves them.
function build(svg) {
  svg.replaceChildren();
  svg.setAttribute('viewBox', `0 0 ${W} ${H}`);
  svg.setAttribute('role', 'img');
  const add = (tag, attributes, text) => {
    const e = node(tag, attributes, text);
    svg.append(e);
    return e;
  };
  add('rect', { x: 0, y: 0, width: W, height: H, fill: 'white' });
  add('text', { x: W / 2, y: 20, 'text-anchor': 'middle', class: 'chart-title' }, chartTexts.title);
  let lx = LEFT;
  for (const k of ['required', 'system', 'coverage']) {
    if (k === 'coverage') {
      add('line', { x1: lx, y1: 38, x2: lx + 14, y2: 38, stroke: colours[k], 'stroke-width': 2 });
      add('circle', { cx: lx + 7, cy: 38, r: 3, fill: colours[k] });
    } else {
      add('rect', { x: lx, y: 32, width: 14, height: 12, fill: colours[k] });
    }
    add('text', { x: lx + 18, y: 42, class: 'chart-legend' }, chartTexts[k]);
    lx += 26 + chartTexts[k].length * 6.6;
  }
  add('rect', { x: LEFT, y: TOP, width: PLOT_W, height: PLOT_H, fill: 'none', stroke: '#888' });
  const parts = { grid: [], left: [], right: [], bars: { required: [], system: [] }, points: [] };
  parts.none = add('text', { x: LEFT + PLOT_W / 2, y: TOP + PLOT_H / 2, 'text-anchor': 'middle', class: 'chart-legend' }, chartTexts.none);
  parts.figures = add('g', {});
  const g = (tag, attributes, text) => {
    const e = node(tag, attributes, text);
    parts.figures.append(e);
    return e;
  };
  for (let i = 0; i <= 4; ++i) {
    parts.grid.push(g('line', { x1: LEFT, x2: LEFT + PLOT_W, stroke: '#ddd' }));
    parts.left.push(g('text', { x: LEFT - 4, 'text-anchor': 'end', class: 'chart-axis' }, ''));
    parts.right.push(g('text', { x: LEFT + PLOT_W + 4, class: 'chart-axis' }, ''));
  }
  g('text', { x: 6, y: TOP - 8, class: 'chart-axis' }, chartTexts.unit);
  g('text', { x: W - 6, y: TOP - 8, 'text-anchor': 'end', class: 'chart-axis' }, '%');
  for (let m = 0; m < 12; ++m) {
    const x0 = LEFT + SLOT * m;
    for (const k of ['required', 'system']) parts.bars[k].push(g('rect', { x: x0 + BAR_AT[k], width: BAR, fill: colours[k] }));
    g('text', { x: x0 + SLOT / 2, y: TOP + PLOT_H + 16, 'text-anchor': 'middle', class: 'chart-axis' }, chartTexts.months[m]);
  }
  parts.line = g('polyline', { fill: 'none', stroke: colours.coverage, 'stroke-width': 2 });
  for (let m = 0; m < 12; ++m) parts.points.push(g('circle', { cx: LEFT + SLOT * m + SLOT / 2, r: 3.5, fill: colours.coverage, stroke: 'white' }));
  svg.gh = parts;
  return parts;
}

const show = (e, on) => (on ? e.removeAttribute('display') : e.setAttribute('display', 'none'));

// series: {required, system, coverage, monthNames}, twelve texts each.
export function drawChart(svg, series) {
  const parts = svg.gh || build(svg);
  const values = {};
  for (const k of ['required', 'system', 'coverage']) values[k] = series[k].map(numberOf);
  const energies = [...values.required, ...values.system].filter((v) => v !== null);
  const covValues = values.coverage.filter((v) => v !== null);
  const empty = !energies.length && !covValues.length;
  show(parts.none, empty);
  show(parts.figures, !empty);
  if (empty) {
    svg.setAttribute('aria-label', chartTexts.title + '. ' + chartTexts.none);
    return;
  }
  const low = Math.min(0, ...energies), high = niceTop(Math.max(0, ...energies));
  const lowTop = low < 0 ? -niceTop(-low) : 0;
  const y = (v) => TOP + PLOT_H - ((v - lowTop) / (high - lowTop)) * PLOT_H;
  const covTop = niceTop(Math.max(100, ...covValues)), covLow = Math.min(0, ...covValues);
  const cy = (v) => TOP + PLOT_H - ((v - covLow) / (covTop - covLow)) * PLOT_H;
  for (let i = 0; i <= 4; ++i) {
    const v = lowTop + ((high - lowTop) * i) / 4, yy = y(v);
    parts.grid[i].setAttribute('y1', yy);
    parts.grid[i].setAttribute('y2', yy);
    parts.left[i].setAttribute('y', yy + 4);
    parts.left[i].textContent = axisText(v);
    const c = covLow + ((covTop - covLow) * i) / 4;
    parts.right[i].setAttribute('y', cy(c) + 4);
    parts.right[i].textContent = axisText(c);
  }
  const points = [];
  for (let m = 0; m < 12; ++m) {
    for (const k of ['required', 'system']) {
      const v = values[k][m], bar = parts.bars[k][m];
      show(bar, v !== null);
      if (v === null) continue;
      const a = y(Math.max(v, 0)), b = y(Math.min(v, 0));
      bar.setAttribute('y', a);
      bar.setAttribute('height', Math.max(b - a, 0.5));
    }
    const c = values.coverage[m], point = parts.points[m];
    show(point, c !== null);
    if (c === null) continue;
    point.setAttribute('cy', cy(c));
    points.push(`${point.getAttribute('cx')},${cy(c)}`);
  }
  show(parts.line, points.length > 1);
  parts.line.setAttribute('points', points.join(' '));
  // In words, for screen readers.
  const shown = (t, unit) => (t === '' ? 'değer yok' : `${t} ${unit}`);
  let words = chartTexts.title + '.';
  for (let m = 0; m < 12; ++m) {
    words += ` ${series.monthNames[m]}: ${chartTexts.required} ${shown(series.required[m], chartTexts.unit)}, ` +
      `${chartTexts.system} ${shown(series.system[m], chartTexts.unit)}, KARŞILAMA ${shown(series.coverage[m], '%')}.`;
  }
  svg.setAttribute('aria-label', words);
}
