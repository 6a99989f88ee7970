// The page's message box: one for all the messages of one action, each
// with its count, as the window shows them; modal, announced to screen
// readers, and the focus back where it was (or where the sheet puts it)
// once it is closed. Messages of a later action wait for the box to close.
import { el } from './text.js';

let box = null;
const waiting = [];  // {show, done}; the first is on the screen

function build() {
  box = el('dialog', { id: 'message', role: 'alertdialog', 'aria-modal': 'true',
                       'aria-labelledby': 'message-text', 'aria-describedby': 'message-field' },
    el('p', { id: 'message-text' }),
    el('p', { id: 'message-field' }),
    el('details', { id: 'message-details' }, el('summary', { text: 'Ayrıntılar' }), el('pre')),
    el('div', { class: 'buttons' }, el('button', { id: 'message-ok', type: 'button', text: 'Tamam' })));
  document.body.append(box);
  box.querySelector('#message-ok').addEventListener('click', finish);
  box.addEventListener('cancel', (e) => {  // Escape
    e.preventDefault();
    finish();
  });
}

// Closed by its button or by Escape: the next box, if any, at once (not
// from the close event, which comes later).
function finish() {
  box.close();
  const shown = waiting.shift();
  if (shown) shown.done();
  if (waiting.length) waiting[0].show();
}

// Shows `lines` ({text, details, error}: each line as the session words
// it, its count included); `field` the line naming the cell the action
// changed, or ''. `back` is the element the focus returns to.
export function showMessages(lines, field, back) {
  if (!box || !box.isConnected) build();
  return new Promise((resolve) => {
    const show = () => {
      box.classList.toggle('error', lines.some((m) => m.error));
      box.querySelector('#message-text').textContent = lines.map((m) => m.text).join('\n');
      box.querySelector('#message-field').textContent = field;
      const details = lines.map((m) => m.details).filter((d) => d).join('\n\n');
      box.querySelector('#message-details').hidden = !details;
      box.querySelector('#message-details pre').textContent = details;
      box.showModal();
      box.querySelector('#message-ok').focus();
    };
    const done = () => {
      if (back && back.isConnected) back.focus({ preventScroll: true });
      resolve();
    };
    waiting.push({ show, done });
    if (waiting.length === 1) show();
  });
}

// A sentence for the person that needs no cell (a file refused, a link
// copied).
export function showNotice(text, back) {
  return showMessages([{ text, details: '', error: false }], '', back);
}

// A question with its answers (the one at `first` the default, the last the
// one Escape gives): resolves to the index of the answer taken.
export function ask(text, answers, back, first = 0) {
  if (!box || !box.isConnected) build();
  return new Promise((resolve) => {
    let taken = answers.length - 1;
    const buttons = box.querySelector('.buttons');
    const show = () => {
      box.classList.remove('error');
      box.querySelector('#message-text').textContent = text;
      box.querySelector('#message-field').textContent = '';
      box.querySelector('#message-details').hidden = true;
      box.querySelector('#message-ok').hidden = true;
      const made = answers.map((a, i) => {
        const b = el('button', { type: 'button', class: 'answer', text: a });
        b.addEventListener('click', () => {
          taken = i;
          finish();
        });
        return b;
      });
      buttons.prepend(...made);
      box.showModal();
      made[first].focus();
    };
    const done = () => {
      for (const b of [...buttons.querySelectorAll('.answer')]) b.remove();
      box.querySelector('#message-ok').hidden = false;
      if (back && back.isConnected) back.focus({ preventScroll: true });
      resolve(taken);
    };
    waiting.push({ show, done });
    if (waiting.length === 1) show();
  });
}

export function dialogOpen() {
  return box !== null && box.open;
}

export function inDialog(node) {
  return box !== null && node !== null && box.contains(node);
}
