// A list you pick from and type into, as the window's: the box's text is
// an entry at every letter; F4, Alt+↓ or the button opens the list, where
// letters move to the first item that begins with them (Turkish letter
// case: "i" finds İZMİR) and Enter or a click picks the item; Enter in the
// closed box takes the item its text names.
import { el } from './text.js';

let typeAheadMs = 1000;  // a pause this long starts a new type-ahead word

// For the browser tests, which must not depend on how fast keys arrive.
export function setTypeAheadPause(ms) {
  typeAheadMs = ms;
}

export class ListBox {
  // handlers: {typed(text), picked(index), returned(), findFrom(typed, start) → index or -1}
  constructor(cell, handlers) {
    this.cell = cell;
    this.handlers = handlers;
    this.active = -1;
    this.typed = '';
    this.last = 0;
    const id = `list-${cell.control}`;
    this.input = el('input', {
      type: 'text', 'data-cell': cell.control, 'aria-label': cell.title, role: 'combobox',
      'aria-expanded': 'false', 'aria-controls': id, 'aria-autocomplete': 'none', autocomplete: 'off',
      spellcheck: 'false', class: 'cell list-input',
    });
    this.button = el('button', { type: 'button', tabindex: '-1', class: 'list-button', 'aria-label': cell.title + ' listesini aç', text: '▾' });
    this.list = el('ul', { id, role: 'listbox', class: 'list-popup', hidden: true, 'aria-label': cell.title });
    this.element = el('span', { class: 'list' }, this.input, this.button, this.list);
    this.input.addEventListener('input', () => handlers.typed(this.input.value));
    this.input.addEventListener('keydown', (e) => this.key(e));
    this.button.addEventListener('mousedown', (e) => e.preventDefault());  // the focus stays in the box
    this.button.addEventListener('click', () => (this.open ? this.close() : this.show()));
    this.list.addEventListener('mousedown', (e) => e.preventDefault());
    this.list.addEventListener('click', (e) => {
      const li = e.target.closest('li');
      if (li) this.pick(Number(li.dataset.index));
    });
    this.input.addEventListener('blur', () => this.close());
  }

  get open() { return !this.list.hidden; }

  // The items, made once: after the page's first frame, or when the list
  // is first opened (a thousand districts would hold up the start).
  populate() {
    if (this.list.childElementCount || !this.cell.items.length) return;
    const id = this.list.id, items = [];
    this.cell.items.forEach((item, i) => {
      const li = el('li', { role: 'option', id: `${id}-${i}`, 'data-index': String(i),
                            'aria-selected': String(i === this.selected) });
      li.textContent = item;
      items.push(li);
    });
    this.list.append(...items);
  }

  show() {
    if (this.open) return;
    this.populate();
    this.list.hidden = false;
    this.typed = '';
    this.input.setAttribute('aria-expanded', 'true');
    this.input.focus();
    // Nothing chosen: the item the session offers (the province's own
    // entry of the district list), else the first.
    this.highlight(this.selected >= 0 ? this.selected : Math.max(this.offer ?? 0, 0));
  }

  close() {
    if (!this.open) return;
    this.list.hidden = true;
    this.input.setAttribute('aria-expanded', 'false');
    this.input.removeAttribute('aria-activedescendant');
  }

  // The chosen item, as the sheet holds it.
  set selected(index) {
    if (index === this._selected) return;
    const items = this.list.children;  // none before populate(), which marks the chosen one
    if (items[this._selected]) items[this._selected].setAttribute('aria-selected', 'false');
    if (items[index]) items[index].setAttribute('aria-selected', 'true');
    this._selected = index;
    this.input.dataset.selected = String(index);
  }
  get selected() { return this._selected ?? -1; }

  highlight(index) {
    const items = this.list.children;
    if (index < 0 || index >= items.length) return;
    if (this.active >= 0 && items[this.active]) items[this.active].classList.remove('active');
    this.active = index;
    items[index].classList.add('active');
    items[index].scrollIntoView({ block: 'nearest' });
    this.input.setAttribute('aria-activedescendant', items[index].id);
  }

  pick(index) {
    this.close();
    this.handlers.picked(index);
  }

  key(e) {
    const n = this.cell.items.length;
    if (!this.open) {
      if (e.key === 'F4' || (e.altKey && e.key === 'ArrowDown')) {
        e.preventDefault();
        this.show();
      } else if (e.key === 'Enter') {
        e.preventDefault();
        this.handlers.returned();
      }
      return;
    }
    const step = { ArrowDown: 1, ArrowUp: -1, PageDown: 10, PageUp: -10 }[e.key];
    if (step) {
      e.preventDefault();
      this.highlight(Math.max(0, Math.min(n - 1, this.active + step)));
    } else if (e.key === 'Home' || e.key === 'End') {
      e.preventDefault();
      this.highlight(e.key === 'Home' ? 0 : n - 1);
    } else if (e.key === 'Enter' || (e.altKey && e.key === 'ArrowUp') || e.key === 'F4') {
      e.preventDefault();
      if (this.active >= 0) this.pick(this.active);
    } else if (e.key === 'Escape') {
      e.preventDefault();
      this.close();
    } else if (e.key === 'Tab') {
      this.close();
    } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey && !e.altKey) {
      e.preventDefault();
      const now = performance.now();
      this.typed = now - this.last < typeAheadMs ? this.typed + e.key : e.key;
      this.last = now;
      // A new word looks from the item after the highlighted one.
      const start = this.typed.length === 1 ? this.active + 1 : Math.max(this.active, 0);
      const found = this.handlers.findFrom(this.typed, start % n);
      if (found >= 0) this.highlight(found);
    }
  }
}
