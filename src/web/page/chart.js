// The monthly chart as SVG: per month the energy the water needs and the
// energy the system gives (bars, kcal/gün, left axis) and the coverage
// (points on a line, %, right axis). What it shows, its axes, their tick
// texts and its description in words come from the report document
// (binding.cpp, Page.chart); this file only draws them.

import { showText, unpack } from './text.js';

const colours = { required: 'rgb(178,58,52)', system: 'rgb(31,78,150)', coverage: 'rgb(22,120,48)' };
const NS = 'http://www.w3.org/2000/svg';

function node(tag, attributes, text) {
  const e = document.createElementNS(NS, tag);
  for (const [k, v] of Object.entries(attributes)) e.setAttribute(k, v);
  if (text !== undefined) e.textContent = text;
  return e;
}

const W = 560, H = 340, LEFT = 64, RIGHT = 44, TOP = 62, BOTTOM = 34;
const PLOT_W = W - LEFT - RIGHT, PLOT_H = H - TOP - BOTTOM, SLOT = PLOT_W / 12, BAR = SLOT * 0.34;
const BAR_AT = { required: SLOT * 0.14, system: SLOT * 0.52 };
const R = 3.5;  // a coverage point's radius

// The chart's elements, made once; a redraw only moves them. `texts` are
// the chart's words (tables.chart).
function build(svg, texts) {
  svg.replaceChildren();
  svg.setAttribute('viewBox', `0 0 ${W} ${H}`);
  svg.setAttribute('role', 'img');
  const add = (tag, attributes, text) => {
    const e = node(tag, attributes, text);
    svg.append(e);
    return e;
  };
  add('rect', { x: 0, y: 0, width: W, height: H, fill: 'white' });
  add('text', { x: W / 2, y: 20, 'text-anchor': 'middle', class: 'chart-title' }, texts.title);
  let lx = LEFT;
  for (const k of ['required', 'system', 'coverage']) {
    if (k === 'coverage') {
      add('line', { x1: lx, y1: 38, x2: lx + 14, y2: 38, stroke: colours[k], 'stroke-width': 2 });
      add('circle', { cx: lx + 7, cy: 38, r: 3, fill: colours[k] });
    } else {
      add('rect', { x: lx, y: 32, width: 14, height: 12, fill: colours[k] });
    }
    add('text', { x: lx + 18, y: 42, class: 'chart-legend' }, texts[k]);
    lx += 26 + texts[k].length * 6.6;
  }
  add('rect', { x: LEFT, y: TOP, width: PLOT_W, height: PLOT_H, fill: 'none', stroke: '#888' });
  const parts = { grid: [], left: [], right: [], bars: {} };
  parts.none = add('text', { x: LEFT + PLOT_W / 2, y: TOP + PLOT_H / 2, 'text-anchor': 'middle', class: 'chart-legend' }, texts.none);
  parts.figures = add('g', {});
  const g = (tag, attributes, text) => {
    const e = node(tag, attributes, text);
    parts.figures.append(e);
    return e;
  };
  g('text', { x: 6, y: TOP - 8, class: 'chart-axis' }, texts.unit);
  g('text', { x: W - 6, y: TOP - 8, 'text-anchor': 'end', class: 'chart-axis' }, '%');
  for (let m = 0; m < 12; ++m) {
    g('text', { x: LEFT + SLOT * m + SLOT / 2, y: TOP + PLOT_H + 16, 'text-anchor': 'middle', class: 'chart-axis' }, texts.months[m]);
  }
  // A series' twelve bars are one path, the coverage's points another: a
  // redraw restyles three elements, not thirty-six.
  for (const k of ['required', 'system']) parts.bars[k] = g('path', { fill: colours[k] });
  parts.line = g('polyline', { fill: 'none', stroke: colours.coverage, 'stroke-width': 2 });
  parts.points = g('path', { fill: colours.coverage, stroke: 'white' });
  svg.gh = parts;
  return parts;
}

// A redraw follows every keystroke: it touches only what changed.
const set = (e, name, value) => {
  const text = String(value);
  if (e.getAttribute(name) !== text) e.setAttribute(name, text);
};
const show = (e, on) => (on ? e.hasAttribute('display') && e.removeAttribute('display') : set(e, 'display', 'none'));

// chart: Page.chart(); texts: tables.chart.
export function drawChart(svg, chart, texts) {
  const parts = svg.gh || build(svg, texts);
  // The three series month by month in one array, NaN where there is no figure.
  const at = { required: 0, system: 12, coverage: 24 };
  const value = (k, m) => (Number.isNaN(chart.values[at[k] + m]) ? null : chart.values[at[k] + m]);
  show(parts.none, !chart.any);
  show(parts.figures, chart.any);
  set(svg, 'aria-label', chart.description);
  if (!chart.any) return;
  const e = chart.energy, c = chart.coverageAxis;
  const energyTicks = unpack(e.ticks), coverageTicks = unpack(c.ticks);
  const y = (v) => TOP + PLOT_H - ((v - e.low) / (e.high - e.low)) * PLOT_H;
  const cy = (v) => TOP + PLOT_H - ((v - c.low) / (c.high - c.low)) * PLOT_H;
  // As many gridlines as the axes have steps; the coverage shares them.
  while (parts.grid.length < e.steps + 1) {
    parts.grid.push(parts.figures.insertBefore(node('line', { x1: LEFT, x2: LEFT + PLOT_W, stroke: '#ddd' }), parts.figures.firstChild));
    parts.left.push(parts.figures.appendChild(node('text', { x: LEFT - 4, 'text-anchor': 'end', class: 'chart-axis' }, '')));
    parts.right.push(parts.figures.appendChild(node('text', { x: LEFT + PLOT_W + 4, class: 'chart-axis' }, '')));
  }
  parts.grid.forEach((line, i) => {
    const on = i <= e.steps;
    for (const part of [line, parts.left[i], parts.right[i]]) show(part, on);
    if (!on) return;
    const yy = TOP + PLOT_H - (PLOT_H * i) / e.steps;
    set(line, 'y1', yy);
    set(line, 'y2', yy);
    set(parts.left[i], 'y', yy + 4);
    showText(parts.left[i], energyTicks[i]);
    set(parts.right[i], 'y', yy + 4);
    showText(parts.right[i], coverageTicks[i] ?? '');
  });
  const bars = { required: [], system: [] }, points = [], dots = [];
  for (let m = 0; m < 12; ++m) {
    for (const k of ['required', 'system']) {
      const v = value(k, m);
      if (v === null) continue;
      const a = y(Math.max(v, 0)), b = y(Math.min(v, 0));
      bars[k].push(`M${LEFT + SLOT * m + BAR_AT[k]},${a}h${BAR}v${Math.max(b - a, 0.5)}h${-BAR}Z`);
    }
    const v = value('coverage', m);
    if (v === null) continue;
    const x = LEFT + SLOT * m + SLOT / 2;
    points.push(`${x},${cy(v)}`);
    dots.push(`M${x - R},${cy(v)}a${R},${R} 0 1,0 ${2 * R},0a${R},${R} 0 1,0 ${-2 * R},0Z`);
  }
  for (const k of ['required', 'system']) set(parts.bars[k], 'd', bars[k].join(''));
  set(parts.points, 'd', dots.join(''));
  show(parts.line, points.length > 1);
  set(parts.line, 'points', points.join(' '));
}
