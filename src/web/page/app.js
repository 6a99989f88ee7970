// The page: every cell of the sheet as the window has it, driven through
// the engine's binding. Each person's action goes to the engine once; its
// outcome (changed texts, chosen items, messages, the focus, stale
// figures) is shown here and nothing is computed in JavaScript.
import { maker } from './maker.js';
import { el, showText, showLine, unpack } from './text.js';
import { drawChart } from './chart.js';
import { shareLink, decodeSizing, sizingOfHash } from './share.js';
import { showMessages, showNotice, ask, dialogOpen, inDialog } from './dialog.js';
import { ListBox, setTypeAheadPause } from './lists.js';

const INSTALLER_KEY = 'gunes-hesap.installer';
// The dates' form, where an empty date box stands for today.
const DATE_PLACEHOLDERS = { 'quote-date': 'gg.aa.yyyy' };
const FILE_NAME = 'hesap.gunes';

export async function start(factory, options = {}) {
  performance.mark('gh-start');
  const module = await factory();
  performance.mark('gh-engine');  // compiled and instantiated
  const tables = JSON.parse(module.tables());  // one string: cheaper than thousands of values
  const page = new module.Page();
  const ui = new SheetPage(page, tables, options);
  performance.mark('gh-built');
  window.gunesHesap = ui;  // for the browser tests and the benchmark
  window.addEventListener('beforeunload', (e) => ui.leaving(e));
  ui.run(() => page.activate(), null);
  const linked = sizingOfHash(location.hash);
  if (linked !== null) ui.openLinked(linked);
  window.addEventListener('hashchange', () => {
    const again = sizingOfHash(location.hash);
    if (again !== null) ui.openLinked(again);
  });
  if (!options.oneFile && 'serviceWorker' in navigator && location.protocol.startsWith('http')) {
    navigator.serviceWorker.register('sw.js').catch(() => {});
  }
  document.body.dataset.ready = 'true';
  // The rest of the page at the start of the frame after its first (so that
  // it holds up neither that frame nor what comes right after it); `lists`
  // tells the browser tests that everything is there.
  requestAnimationFrame(() => requestAnimationFrame(() => {
    ui.complete();
    document.body.dataset.lists = 'ready';
  }));
  return ui;
}

// Events that come before anything of the person's reaches the page (a key,
// a click or touch, a wheel, a file dragged in, printing): the first of them
// completes the page at once if its first frame has not yet been followed.
const FIRST_INPUTS = ['keydown', 'pointerdown', 'mousedown', 'touchstart', 'wheel', 'dragenter', 'focusin', 'beforeprint'];

class SheetPage {
  constructor(page, tables, options) {
    this.page = page;
    this.tables = tables;
    this.options = options;
    this.cells = new Map();      // control → cell info
    this.byName = new Map();     // descriptive name → cell info
    this.boxes = new Map();      // control → input element
    this.lists = new Map();      // control → ListBox
    this.stale = [];
    this.busy = 0;
    this.setTypeAheadPause = setTypeAheadPause;
    for (const c of tables.cells) {
      this.cells.set(c.control, c);
      this.byName.set(c.name, c);
    }
    this.build();
  }

  // ------------------------------------------------------------ building

  box(control) {
    const c = this.cells.get(control);
    if (c.list) {
      const list = new ListBox(c, {
        typed: (text) => this.run(() => this.page.edit(control, text), control),
        picked: (index) => this.run(() => this.page.choose(control, index), control),
        returned: () => this.run(() => this.page.takeNamed(control), control),
        findFrom: (typed, from) => this.page.itemBeginningWith(control, typed, from),
      });
      this.lists.set(control, list);
      this.boxes.set(control, list.input);
      list.selected = -1;
      return list.element;
    }
    if (!c.input) {
      // A computed cell shows its text and takes no focus, as the window's
      // disabled boxes; its accessible name is the window's.
      const output = el('output', { 'data-cell': control, 'aria-label': c.title, 'aria-live': 'off', class: 'cell computed' });
      output.value = c.start;
      this.boxes.set(control, output);
      return output;
    }
    const input = el('input', {
      type: 'text', 'data-cell': control, 'aria-label': c.title, autocomplete: 'off', spellcheck: 'false',
      class: 'cell input', inputmode: 'decimal',
    });
    input.value = c.start;
    input.addEventListener('input', () => this.run(() => this.page.edit(control, input.value), control));
    this.boxes.set(control, input);
    return input;
  }

  figureRow(control) {
    const c = this.cells.get(control);
    const id = `label-${control}`;
    const box = this.box(control);
    this.boxes.get(control).setAttribute('id', `cell-${control}`);
    return el('div', { class: `figure figure-${c.name}` },
      el('label', { id, for: `cell-${control}`, text: c.label.replace(/\s+/g, ' ').trim() }), box);
  }

  build() {
    const t = this.tables;
    const blocks = { choices: [], collector: [], district: [], footer: [] };
    for (const f of t.figures) blocks[f.block].push(f.control);

    const toolbar = el('nav', { class: 'toolbar', 'aria-label': 'Dosya ve hesap' });
    const button = (text, title, action, key) => {
      const b = el('button', { type: 'button', text, title, 'aria-keyshortcuts': key || null });
      b.addEventListener('click', action);
      toolbar.append(b);
      return b;
    };
    this.fileInput = el('input', { type: 'file', accept: '.gunes', hidden: true, 'aria-hidden': 'true' });
    this.fileInput.addEventListener('change', () => {
      const f = this.fileInput.files[0];
      if (f) this.openFile(f);
      this.fileInput.value = '';
    });
    button('Aç…', 'Bir hesap dosyası (.gunes) aç', () => this.fileInput.click(), 'Control+O');
    button('Kaydet', 'Girişleri bir hesap dosyası olarak indir', () => this.save(), 'Control+S');
    button('Bağlantıyı kopyala', 'Bu hesabın bağlantısını kopyala', () => this.copyLink());
    button('Yazdır…', 'Raporu yazdır', () => this.print(), 'Control+P');
    button('Yeniden hesapla', 'Girişleri yeniden gir (F5)', () => this.run(() => this.page.recompute(), null), 'F5');
    toolbar.append(this.fileInput);

    const choices = el('div', { class: 'choices' }, ...blocks.choices.map((c) => this.figureRow(c)));
    const collector = el('div', { class: 'collector', role: 'group', 'aria-labelledby': 'collector-heading' },
      el('h2', { id: 'collector-heading', text: t.collectorHeading }), ...blocks.collector.map((c) => this.figureRow(c)));
    const district = el('div', { class: 'district' }, ...blocks.district.map((c) => this.figureRow(c)));
    const banner = el('div', { class: 'banner', 'aria-label': 'Üretici' },
      el('p', { class: 'banner-name', text: maker.name }), el('p', { text: maker.address }),
      el('p', { text: 'Tel: ' + maker.phone }), el('p', { text: 'Faks: ' + maker.fax }), el('p', { text: maker.email }));
    this.staleNotice = el('p', { class: 'stale-notice', hidden: true, role: 'status' });
    this.surplusNotice = el('p', { class: 'surplus-notice', hidden: true, role: 'status' });
    const header = el('section', { class: 'header', 'aria-label': 'Girişler ve kollektörler' },
      choices, el('div', { class: 'installation' }, collector, district), el('div', { class: 'side' }, banner, this.staleNotice, this.surplusNotice));

    const table = this.buildTable();
    const footer = el('section', { class: 'footer', 'aria-label': 'Tesisat' }, ...blocks.footer.map((c) => this.figureRow(c)));
    this.chart = document.createElementNS('http://www.w3.org/2000/svg', 'svg');
    this.chart.setAttribute('class', 'chart');
    const chartBox = el('figure', { class: 'chart-box' }, this.chart);

    // The Ekonomi and Seçenekler sections, below the sizing, come with complete().
    const main = el('main', { id: 'sheet' }, header,
      el('div', { class: 'body' },
        el('div', { class: 'table-and-footer' }, el('div', { class: 'table-scroll', tabindex: '-1' }, table), footer),
        chartBox));
    this.main = main;
    this.live = el('div', { class: 'visually-hidden', 'aria-live': 'polite', role: 'status' });
    this.report = el('section', { id: 'report', 'aria-hidden': 'true' });
    document.body.replaceChildren(el('header', { class: 'top' }, el('h1', { text: 'gunes-hesap' }), toolbar), main, this.live, this.report);

    // The window's tab order; its computed cells take no focus.
    let n = 1;
    for (const control of this.tables.tabOrder) if (this.cells.get(control).input) this.boxes.get(control).tabIndex = n++;

    main.addEventListener('focusout', (e) => this.focusLeft(e));
    window.addEventListener('beforeprint', () => this.buildReport());
    window.matchMedia('print').addEventListener('change', (e) => e.matches && this.buildReport());
    document.addEventListener('keydown', (e) => this.shortcut(e));
    this.completeFirst = () => this.complete();
    for (const type of FIRST_INPUTS) window.addEventListener(type, this.completeFirst, { capture: true });
    document.addEventListener('dragover', (e) => e.preventDefault());
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      const f = e.dataTransfer && e.dataTransfer.files[0];
      if (f) this.openFile(f);
    });
  }

  // What lies below the sizing (the Ekonomi and Seçenekler sections, with the
  // session's economic inputs and the installer kept in the browser) and the
  // lists' items: made once, after the page's first frame or before the
  // first input of the person's, whichever comes first (start, FIRST_INPUTS).
  complete() {
    if (this.completed) return;
    this.completed = true;
    for (const type of FIRST_INPUTS) window.removeEventListener(type, this.completeFirst, { capture: true });
    this.main.append(this.buildEconomics(), this.buildOptions());
    this.showEconomicInputs(this.page.economicTexts());
    this.showEconomics();
    this.showOptions();
    for (const list of this.lists.values()) list.populate();
  }

  buildTable() {
    const cols = this.tables.columns;
    const table = el('table', { class: 'monthly', 'aria-label': 'Aylık tablo' });
    const head = el('thead');
    for (let line = 0; line < 3; ++line) {
      const row = el('tr', { class: `heading-${line}` });
      if (line === 0) row.append(el('th', { rowspan: '3', scope: 'col', text: this.tables.monthsHeading }));
      let last = null;
      for (const col of cols) {
        const text = col.heading[line];
        if (text === '' && last) {
          last.colSpan += 1;
          continue;
        }
        last = el('th', { scope: 'col', text });
        row.append(last);
      }
      head.append(row);
    }
    table.append(head);
    const body = el('tbody');
    for (let m = 0; m < 12; ++m) {
      const row = el('tr', {}, el('th', { scope: 'row', text: this.tables.months[m] }));
      for (const col of cols) row.append(el('td', {}, this.box(col.cells[m])));
      body.append(row);
    }
    const totals = el('tr', { class: 'totals' });
    const first = cols.findIndex((c) => c.name === 'SystemEnergy');
    totals.append(el('th', { scope: 'row', colspan: String(first + 1), text: 'TOPLAM' }));
    for (let i = first; i < cols.length; ++i) {
      const total = { SystemEnergy: 'SystemEnergyTotal', SystemWater: 'SystemWaterTotal' }[cols[i].name];
      totals.append(el('td', {}, total ? this.box(this.byName.get(total).control) : null));
    }
    body.append(totals);
    table.append(body);
    return table;
  }

  buildEconomics() {
    const t = this.tables;
    this.economicBoxes = new Map();
    this.economicLabels = new Map();
    // As the window's Ekonomi window: fuel and prices, the quote, the installer.
    const prices = el('fieldset', { class: 'economic-inputs' }, el('legend', { text: 'Yakıt ve fiyatlar' }));
    const quote = el('fieldset', { class: 'economic-inputs' }, el('legend', { text: 'Teklif' }));
    const saved = this.loadInstaller();
    for (const row of t.economicInputs) {
      const id = `econ-${row.key}`;
      let box;
      if (row.key === 'fuel') {
        box = el('select', { id, 'data-economic': row.key }, el('option', { value: '', text: '—' }),
          ...t.fuels.map((f) => el('option', { value: f.key, text: f.name })));
        box.addEventListener('change', () => this.economicChanged(row.key, box.value));
      } else {
        box = el('input', { id, type: 'text', 'data-economic': row.key, autocomplete: 'off',
                            inputmode: row.kind === 3 ? null : 'decimal', placeholder: row.placeholder || DATE_PLACEHOLDERS[row.key] || null });
        box.addEventListener('input', () => this.economicChanged(row.key, box.value));
      }
      const label = el('label', { for: id });
      this.economicLabels.set(row.key, [label, row.caption]);
      this.economicBoxes.set(row.key, box);
      (row.kind === 3 ? quote : prices).append(el('div', { class: 'economic-row' }, label, box));
    }
    const installer = el('fieldset', { class: 'installer' }, el('legend', { text: 'Tesisatçı' }));
    this.installerBoxes = {};
    // The installer's details as the window's Ekonomi window names them.
    for (const [key, caption] of this.tables.installerFields) {
      const box = el('input', { id: `installer-${key}`, type: 'text', autocomplete: 'off',
                                'aria-label': 'Tesisatçı ' + caption.toLocaleLowerCase('tr-TR') });
      box.value = saved[key] || '';
      box.addEventListener('input', () => this.saveInstaller());
      this.installerBoxes[key] = box;
      installer.append(el('div', { class: 'economic-row' }, el('label', { for: `installer-${key}`, text: caption }), box));
    }
    this.economicFigures = el('dl', { class: 'economic-figures', 'aria-live': 'polite' });
    this.economicProblems = el('ul', { class: 'economic-problems' });
    this.economicStale = el('p', { class: 'stale-notice', hidden: true, role: 'status' });
    const section = el('section', { class: 'economics', 'aria-labelledby': 'economics-heading' },
      el('h2', { id: 'economics-heading', text: 'Ekonomi' }),
      el('div', { class: 'economic-columns' },
        el('div', {}, prices, quote, installer),
        el('div', {}, el('h3', { text: 'Sonuçlar' }), this.economicStale, this.economicFigures, this.economicProblems)));
    this.updateEconomicLabels();
    this.page.setInstaller(saved);
    return section;
  }

  // The options side by side with the current sizing, as the window's
  // "Seçenekler" shows them: a column a sizing, the best of a row starred;
  // the commands act on the option chosen in the list.
  buildOptions() {
    this.optionsTable = el('table', { class: 'options-table' });
    this.optionsNotes = el('ul', { class: 'options-notes', role: 'status' });
    this.optionChoice = el('select', { id: 'option-choice', 'aria-label': 'Seçenek' });
    const button = (text, action) => {
      const b = el('button', { type: 'button', text });
      b.addEventListener('click', action);
      return b;
    };
    this.addOptionButton = button('Şu anki boyutlandırmayı seçenek olarak ekle', () => {
      const refusal = this.page.addCurrentOption();
      if (refusal) showNotice(refusal, document.activeElement);
      this.optionChoice.dataset.want = String(this.options ? this.options.columns.length - 1 : 0);
      this.showOptions();
    });
    const chosen = () => Number(this.optionChoice.value);
    this.optionButtons = [
      button('Bu seçeneği uygula', () => {
        const outcome = this.run(() => this.page.applyOption(chosen()));
        for (const [key, text] of Object.entries(outcome.economics)) {
          const box = this.economicBoxes.get(key);
          if (box && box.value !== text) box.value = text;
        }
        this.showEconomics();
      }),
      button('Seçeneği kaldır', () => {
        this.page.removeOption(chosen());
        this.showOptions();
      }),
      button('Yeniden adlandır…', () => {
        const now = this.options.columns[chosen() + 1].name;
        const name = window.prompt('Seçeneğin yeni adı', now);
        if (name && name.trim()) this.page.renameOption(chosen(), name.trim());
        this.showOptions();
      }),
      button('Önerilen seçenek yap', () => {
        const recommended = this.options.columns.findIndex((c) => c.recommended) - 1;
        this.page.recommendOption(recommended === chosen() ? -1 : chosen());
        this.showOptions();
      }),
    ];
    const section = el('section', { class: 'options', 'aria-labelledby': 'options-heading' },
      el('h2', { id: 'options-heading', text: 'Seçenekler' }),
      el('div', { class: 'options-scroll' }, this.optionsTable), this.optionsNotes,
      el('div', { class: 'options-commands' }, this.addOptionButton, this.optionChoice, ...this.optionButtons));
    return section;
  }

  // The table is made anew only when its shape changes; else only the cells
  // whose text or mark changed are touched (it follows every keystroke).
  showOptions() {
    const o = this.page.options();
    this.options = o;
    const grid = [[['', null], ...o.columns.map((c) => c.recommended ? [`${c.name} (önerilen)`, 'recommended'] : [c.name, null])]];
    // Each row packed as its caption, unit, best columns ("1" or "0" each) and texts.
    const packed = unpack(o.rows), n = o.columns.length;
    for (let i = 0; i < packed.length; i += 3 + n) {
      const [caption, unit, best] = packed.slice(i, i + 3);
      grid.push([[unit ? `${caption} (${unit})` : caption, null],
        ...packed.slice(i + 3, i + 3 + n).map((t, c) => best[c] === '1' ? [`${t} ★`, 'best'] : [t, null])]);
    }
    const lines = this.optionsTable.rows;
    if (lines.length !== grid.length || grid.some((line, r) => lines[r].cells.length !== line.length)) {
      const [head, ...rows] = grid;
      this.optionsTable.replaceChildren(el('thead', {}, el('tr', {}, ...head.map(() => el('th', { scope: 'col' })))),
        el('tbody', {}, ...rows.map((line) => el('tr', {}, el('th', { scope: 'row' }), ...line.slice(1).map(() => el('td'))))));
    }
    grid.forEach((line, r) => line.forEach(([text, mark], i) => {
      const cell = lines[r].cells[i];
      showText(cell, text);
      if (cell.className !== (mark || '')) cell.className = mark || '';
    }));
    const notes = o.notes.join('\n');
    if (notes !== this.shownNotes) {
      this.shownNotes = notes;
      this.optionsNotes.replaceChildren(...o.notes.map((n) => el('li', { text: n })));
    }
    const choice = this.optionChoice;
    const want = choice.dataset.want !== undefined ? choice.dataset.want : choice.value;
    delete choice.dataset.want;
    const names = o.columns.slice(1).map((c) => c.name);
    if (names.join('\n') !== this.shownChoices) {
      this.shownChoices = names.join('\n');
      choice.replaceChildren(...names.map((name, i) => el('option', { value: String(i), text: name })));
    }
    if (want !== '' && Number(want) < names.length) choice.value = want;
    else if (names.length) choice.selectedIndex = 0;
    const none = names.length === 0;
    if (this.addOptionButton.disabled !== o.full) this.addOptionButton.disabled = o.full;
    for (const control of [choice, ...this.optionButtons]) if (control.disabled !== none) control.disabled = none;
  }

  // ------------------------------------------------------------ actions

  // Runs one action of the person's on the engine and shows its outcome.
  run(action, control) {
    const back = document.activeElement;
    ++this.busy;
    let outcome;
    try {
      outcome = action();
    } finally {
      --this.busy;
    }
    this.show(outcome, control, back);
    return outcome;
  }

  show(outcome, control, back) {
    if (outcome.kept !== undefined) this.boxes.get(control).value = outcome.kept;  // a refused text
    // Each changed cell as CONTROL, a blank, the text's length, ':' and
    // the text (binding.cpp).
    const changed = outcome.changed;
    for (let i = 0; i < changed.length;) {
      const blank = changed.indexOf(' ', i), colon = changed.indexOf(':', blank);
      const length = Number(changed.slice(blank + 1, colon));
      const box = this.boxes.get(changed.slice(i, blank));
      const text = changed.substr(colon + 1, length);
      if (box instanceof HTMLOutputElement) showText(box, text);
      else if (box && box.value !== text) box.value = text;
      i = colon + 1 + length;
    }
    for (const [cell, index] of Object.entries(outcome.selected)) this.lists.get(cell).selected = index;
    this.markStale(outcome.stale, outcome.staleNotice);
    this.markImplausible(outcome.implausible);
    showLine(this.surplusNotice, outcome.surplusNotice);
    this.lists.get(this.byName.get('District').control).offer = outcome.districtOffer;
    this.refresh();
    if (outcome.messages.length) {
      const target = outcome.focus ? this.boxes.get(outcome.focus) : back;
      this.live.textContent = outcome.messages.map((m) => m.text).join(' ');
      showMessages(outcome.messages, outcome.field, target);
    } else if (outcome.focus) {
      this.boxes.get(outcome.focus).focus();
    }
  }

  // Inputs that make no sense stand on a red ground with what would. Only
  // the boxes whose mark changes are touched.
  markImplausible(list) {
    const now = new Map(list.map((bad) => [this.boxes.get(bad.control), bad.message]));
    for (const box of this.implausibleBoxes || []) {
      if (now.has(box)) continue;
      box.classList.remove('implausible');
      box.removeAttribute('title');
      box.removeAttribute('aria-description');
    }
    for (const [box, message] of now) {
      if (!box.classList.contains('implausible')) box.classList.add('implausible');
      if (box.title !== message) {
        box.title = message;
        box.setAttribute('aria-description', message);
      }
    }
    this.implausibleBoxes = [...now.keys()];
  }

  markStale(stale, notice) {
    const now = new Set(stale);
    for (const cell of this.stale) if (!now.has(cell)) this.boxes.get(cell).classList.remove('stale'), this.boxes.get(cell).removeAttribute('title');
    const was = new Set(this.stale);
    for (const cell of stale) {
      if (was.has(cell)) continue;
      const b = this.boxes.get(cell);
      b.classList.add('stale');
      b.title = this.tables.staleWords;
    }
    this.stale = stale;
    if (this.staleNotice.hidden !== (stale.length === 0)) this.staleNotice.hidden = stale.length === 0;
    showText(this.staleNotice, notice);
  }

  // The focus leaving a box for another control of the page runs the box's
  // exit rule, after the key or click that moved it; a message box taking
  // the focus, or another window, is no such move.
  focusLeft(e) {
    const from = e.target.dataset ? e.target.dataset.cell : undefined;
    const to = e.relatedTarget;
    if (!from || !this.cells.get(from).input || !to || inDialog(to)) return;
    if (to.dataset && to.dataset.cell === from) return;
    if (to.closest && to.closest('.list') && to.closest('.list').contains(this.boxes.get(from))) return;
    setTimeout(() => this.run(() => this.page.leave(from), from), 0);
  }

  shortcut(e) {
    if (dialogOpen()) return;
    const key = e.key.toLowerCase();
    if (e.key === 'F5' && !e.ctrlKey) {
      e.preventDefault();
      this.run(() => this.page.recompute(), null);
    } else if (e.ctrlKey && !e.altKey && key === 's') {
      e.preventDefault();
      this.save();
    } else if (e.ctrlKey && !e.altKey && key === 'p') {
      e.preventDefault();
      this.print();
    } else if (e.ctrlKey && !e.altKey && key === 'o') {
      e.preventDefault();
      this.fileInput.click();
    }
  }

  // ------------------------------------------------------------ figures

  // The chart, the economics and the printed report follow every action.
  refresh() {
    drawChart(this.chart, this.page.chart(), this.tables.chart);
    if (this.completed) {  // else shown as complete() makes them
      this.showEconomics();
      this.showOptions();
    }
    this.reportDue = true;
  }

  economicChanged(key, text) {
    this.page.setEconomic(key, text);
    if (key === 'fuel') this.updateEconomicLabels();
    this.showEconomics();
    this.showOptions();
    this.reportDue = true;
  }

  updateEconomicLabels() {
    const fuel = this.economicBoxes.get('fuel').value;
    for (const [key, [label, caption]] of this.economicLabels) {
      const unit = this.tables.economicUnits[key][fuel] || '';
      label.textContent = unit ? `${caption} (${unit})` : caption;
    }
  }

  showEconomics() {
    const e = this.page.economics();
    this.economics = e;
    if (!this.economicFigures.childElementCount) {
      this.economicFigures.append(...this.tables.economicFigures.flatMap((f) => [
        el('dt', { text: f.caption }), el('dd', { 'data-economic-figure': f.key })]));
    }
    // Each figure's text and unit, in the order of the figures' table.
    const figures = unpack(e.figures), boxes = this.economicFigures.children;
    for (let i = 0; i < figures.length; i += 2) {  // only what changed is touched
      const [text, unit] = figures.slice(i, i + 2);
      showText(boxes[i + 1], unit && text !== '—' ? `${text} ${unit}` : text);
    }
    const problems = e.problems.map((p) => p.message).join('\n');
    if (problems !== this.shownProblems) {
      this.shownProblems = problems;
      this.economicProblems.replaceChildren(...e.problems.map((p) => el('li', { text: p.message })));
    }
    showLine(this.economicStale, e.staleNotice);
  }

  loadInstaller() {
    try {
      return JSON.parse(localStorage.getItem(INSTALLER_KEY) || '{}') || {};
    } catch {
      return {};
    }
  }

  saveInstaller() {
    const v = {};
    for (const [key] of this.tables.installerFields) v[key] = this.installerBoxes[key].value;
    this.page.setInstaller(v);
    try {
      localStorage.setItem(INSTALLER_KEY, JSON.stringify(v));
    } catch { /* a browser that keeps nothing */ }
    this.reportDue = true;
  }

  // ------------------------------------------------------------ files

  // The file's bytes for the inputs on the page, or null (then the person
  // is told why).
  fileBytes() {
    const saved = this.page.save();
    if (saved.problem !== undefined) {
      showNotice(saved.problem, document.activeElement);
      return null;
    }
    return new TextEncoder().encode(saved.bytes);
  }

  save() {
    const bytes = this.fileBytes();
    if (!bytes) return;
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const a = el('a', { href: url, download: FILE_NAME });
    document.body.append(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 60000);
    this.page.markSaved();  // the download is the saved file
  }

  // Leaving the page (closing the tab, reloading, another address) asks
  // first while the inputs differ from those last opened, linked or saved,
  // as the window asks on closing.
  leaving(e) {
    if (!this.page.isModified()) return;
    e.preventDefault();
    e.returnValue = '';  // what browsers before the cancelable event looked at
  }

  async openFile(file) {
    this.openBytes(new Uint8Array(await file.arrayBuffer()), `“${file.name}”`);
  }

  openBytes(bytes, shown) {
    const back = document.activeElement;
    const outcome = this.page.open(bytes, shown);
    if (outcome.problem !== undefined) {
      showNotice(outcome.problem, back);
      return;
    }
    this.showEconomicInputs(outcome.economics);
    this.show(outcome, null, back);
  }

  // The economic boxes with the session's texts (by file key).
  showEconomicInputs(texts) {
    if (!this.completed) return;  // complete() shows them
    for (const [key, text] of Object.entries(texts)) {
      const box = this.economicBoxes.get(key);
      if (box) box.value = text;
    }
    // A file may name the fuel in its own words: the list shows the fuel meant.
    const fuel = this.economicBoxes.get('fuel');
    if (fuel.value !== texts.fuel) fuel.value = this.page.economics().fuel;
    this.updateEconomicLabels();
  }

  openLinked(text) {
    const bytes = decodeSizing(text);
    if (bytes === null) {
      showNotice('Bağlantıdaki hesap okunamadı: adres eksik ya da bozuk.', document.activeElement);
      return;
    }
    this.openBytes(bytes, 'Bağlantıdaki hesap');
  }

  async copyLink() {
    const bytes = this.fileBytes();
    if (!bytes) return;
    const link = shareLink(bytes);
    this.lastLink = link;
    try {
      await navigator.clipboard.writeText(link);
      showNotice('Bu hesabın bağlantısı kopyalandı.', document.activeElement);
    } catch {
      showNotice('Bu hesabın bağlantısı: ' + link, document.activeElement);
    }
  }

  // ------------------------------------------------------------ report

  // Printing asks first, as the window does: about inputs that make no
  // sense (print as it is, or not at all: the default), then about stale
  // figures (recompute, print as it is with the figures marked, or not at all).
  async print() {
    const odd = this.page.implausibleQuestion();
    if (odd && (await ask(odd.text, odd.answers, document.activeElement, odd.answers.length - 1)) !== 0) return;
    const question = this.page.reportQuestion();
    if (question) {
      const answer = await ask(question.text, question.answers, document.activeElement);
      if (answer === 2) return;
      if (answer === 0) this.run(() => this.page.recompute(), null);
    }
    this.reportDue = true;
    this.buildReport();
    window.print();
  }

  // The printed report: the inputs and the installation, the monthly table,
  // the chart; with a fuel a second page with the quote. Made when the page
  // is printed, not at every keystroke.
  buildReport() {
    this.complete();  // the installer's letterhead
    if (!this.reportDue) return;
    this.reportDue = false;
    this.report.replaceChildren(...this.reportPages());
  }

  // The report document (binding.cpp, Page.report) laid out for print.
  reportPages() {
    const doc = this.page.report();
    // The pages' letterhead: the installer's on a quote that names one, else the maker's.
    const head = doc.letterhead;
    const banner = () => el('div', { class: 'report-banner' }, el('p', { class: 'banner-name', text: head.name }),
      el('p', { text: head.lines.join(' · ') }));
    const figures = (block) => el('table', {}, el('caption', { text: block.heading }),
      ...block.rows.map((r) => el('tr', {}, el('th', { text: r.caption }), el('td', { class: r.stale ? 'stale' : null, text: r.value }))));
    const cols = doc.columns;
    const monthly = el('table', { class: 'report-monthly' },
      el('tr', {}, el('th', { text: this.tables.monthsHeading }), ...cols.map((c) => el('th', { text: c.title }))),
      ...this.tables.months.map((month, m) => el('tr', {}, el('th', { text: month }),
        ...cols.map((c) => el('td', { class: c.stale[m] ? 'stale' : null, text: c.texts[m] })))),
      el('tr', {}, el('th', { text: 'TOPLAM' }), ...cols.map((c) => el('td', { text: c.total ?? '' }))));
    const chart = this.chart.cloneNode(true);
    chart.removeAttribute('aria-label');
    const pages = [el('article', { class: 'report-page' }, banner(),
      el('div', { class: 'report-figures' }, figures(doc.inputs), figures(doc.installation)),
      monthly, chart, el('p', { class: 'report-footer-line', text: doc.footer }))];
    const q = doc.quote;
    if (q) {
      const details = (heading, rows) => el('table', {}, el('caption', { text: heading }),
        ...rows.map((r) => el('tr', {}, el('th', { text: r.caption }), el('td', { text: r.value }))));
      const block = (b) => el('section', {}, el('h2', { text: b.heading }),
        el('table', {}, ...b.rows.map((r) => el('tr', {}, el('th', { text: r.caption }),
          ...r.cells.map((c) => el('td', { class: r.marked ? 'stale' : null, text: c }))))),
        ...b.problems.map((p) => el('p', { class: 'report-problem', text: p })));
      const signatures = el('div', { class: 'report-signatures' }, ...q.signatures.map((sig) =>
        el('div', { class: 'report-signature' }, el('p', { text: sig.heading }), el('p', { class: 'signature-line' }),
          el('p', { text: sig.name }))));
      pages.push(el('article', { class: 'report-page quote' }, banner(), el('h1', { text: q.title }),
        el('div', { class: 'report-figures' }, details(q.customerHeading, q.customer), block(q.blocks[0])),
        ...q.blocks.slice(1).map(block), signatures,
        el('h2', { text: q.assumptionsHeading }), el('ul', {}, ...q.assumptions.map((a) => el('li', { text: a }))),
        el('p', { class: 'report-footer-line', text: q.footer })));
    }
    return pages;
  }
}

