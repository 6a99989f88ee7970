#!/usr/bin/python3
"""The browser page in a real browser: Debian's chromium, headless, driven
by Selenium through chromium-driver.

    /usr/bin/python3 tests/web/page_test.py BUILD-WEB NATIVE-TOOL

BUILD-WEB is the web preset's build folder (site/ and gunes-hesap.html),
NATIVE-TOOL the native gunes-hesap-cli whose outputs the page must give.

- every golden action script entered through the page's controls gives the
  tool's --json cells, chosen items, stale figures and messages;
- the README's sizing typed with the keyboard, saved: the file the tool saves;
  the economic inputs in it too;
- share links of random sizings (a fixed seed) give the tool's cells;
- the printed PDF is A4, with the figures and Turkish letters in pdftotext,
  and with a fuel the quote as its second page;
- offline: once visited, the page reloads with its server stopped;
- at a phone's width nothing of the page scrolls sideways, the monthly table
  does in its own box;
- the one-file page works from file://, share links included.
"""
import base64
import functools
import http.server
import json
import os
import pathlib
import random
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback
from collections import Counter

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parents[2]
GOLDEN = ROOT / "tests/fixtures/golden"
WAIT = 30  # seconds a page may take to do what it must; only a hang reaches it

# The page's controls, driven as a person does it, one action of a script at
# a time, without moving the focus where the script does not leave a box:
# picking an item clicks it in the list, typing is one input event a
# character at the end of the box's text, set one input event for the whole
# text (a paste over it), erase one a Backspace, leave moves the focus on to
# another control. Each message box is read and closed with its OK button.
DRIVER = r"""
const [actions, done] = [arguments[0], arguments[arguments.length - 1]];
const ui = window.gunesHesap;
const box = (c) => document.querySelector(`[data-cell="${c}"]`);
const settle = () => new Promise((r) => setTimeout(r, 0));
const seen = [];
async function closeDialogs() {
  for (;;) {
    await settle();
    const d = document.getElementById('message');
    if (!d || !d.open) return;
    const lines = d.querySelector('#message-text').textContent.split('\n');
    for (const line of lines) {
      const m = /^(.*) \(×(\d+)\)$/s.exec(line);
      seen.push(m ? [m[1], Number(m[2])] : [line, 1]);
    }
    d.querySelector('#message-ok').click();
  }
}
function input(el, value, type) {
  el.value = value;
  el.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: type }));
}
(async () => {
  try {
    for (const [verb, cell, arg] of actions) {
      const el = cell ? box(cell) : null;
      if (verb === 'choose') {
        document.querySelector(`#list-${cell} li[data-index="${arg}"]`).click();
      } else if (verb === 'set') {
        input(el, arg, 'insertReplacementText');
      } else if (verb === 'type') {
        for (const ch of Array.from(arg)) {
          if (Array.from(el.value).length >= 1000) break;
          input(el, el.value + ch, 'insertText');
          await closeDialogs();
        }
      } else if (verb === 'erase') {
        for (let i = 0; i < arg; ++i) {
          const chars = Array.from(el.value);
          if (!chars.length) break;
          input(el, chars.slice(0, -1).join(''), 'deleteContentBackward');
          await closeDialogs();
        }
      } else if (verb === 'leave') {
        const other = cell === 'Edit3' ? box('Edit4') : box('Edit3');
        el.dispatchEvent(new FocusEvent('focusout', { bubbles: true, relatedTarget: other }));
      } else if (verb === 'activate') {
        ui.run(() => ui.page.activate(), null);  // the window becomes active: no control of its own
      } else if (verb === 'recompute') {
        [...document.querySelectorAll('.toolbar button')].find((b) => b.textContent === 'Yeniden hesapla').click();
      } else {
        throw new Error('unknown verb ' + verb);
      }
      await closeDialogs();
    }
    done({ messages: seen });
  } catch (e) {
    done({ error: String(e && e.stack || e) });
  }
})();
"""

# What the page shows: every cell's text, the chosen items, the stale cells.
STATE = r"""
const cells = {}, selected = {}, stale = [];
for (const el of document.querySelectorAll('[data-cell]')) {
  cells[el.dataset.cell] = el.value;
  if (el.dataset.selected !== undefined) selected[el.dataset.cell] = Number(el.dataset.selected);
  if (el.classList.contains('stale')) stale.push(el.dataset.cell);
}
return { cells, selected, stale };
"""


def script_actions(path):
    """The actions of a tool script: [verb, cell, argument]."""
    actions = []
    for raw in path.read_text(encoding="utf-8").split("\n"):
        line = raw[:-1] if raw.endswith("\r") else raw
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        verb, _, rest = line.lstrip().partition(" ")
        cell, _, arg = rest.partition(" ")
        if verb in ("set", "type"):
            actions.append([verb, cell, arg])
        elif verb in ("choose", "erase"):
            actions.append([verb, cell, int(arg)])
        else:
            actions.append([verb, cell or None, None])
    return actions


class Site:
    """site/ served on 127.0.0.1 from a thread; stop() takes it away."""

    def __init__(self, folder):
        handler = functools.partial(Quiet, directory=str(folder))
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".mjs": "text/javascript", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def browser(profile, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                 "--allow-file-access-from-files", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # chromium refuses to run as root otherwise
    options.add_experimental_option("prefs", {"download.default_directory": str(downloads),
                                              "download.prompt_for_download": False})
    driver = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    driver.set_script_timeout(WAIT)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": str(downloads)})
    return driver


class PageTest:
    def __init__(self, build, tool):
        self.build = pathlib.Path(build).resolve()
        self.tool = str(pathlib.Path(tool).resolve())
        self.work = pathlib.Path(tempfile.mkdtemp(prefix="gh-web-"))
        self.downloads = self.work / "downloads"
        self.downloads.mkdir()
        self.site = Site(self.build / "site")
        self.driver = browser(self.work / "profile", self.downloads)
        self.failures = []

    def close(self):
        self.driver.quit()
        try:
            self.site.stop()
        except OSError:
            pass
        shutil.rmtree(self.work, ignore_errors=True)

    # ------------------------------------------------------------ helpers

    def fail(self, what):
        self.failures.append(what)
        print("FAIL:", what, flush=True)

    def run_tool(self, *args):
        return subprocess.run([self.tool, *args], capture_output=True, check=False, cwd=ROOT)

    def tool_json(self, *args):
        out = self.run_tool("--json", *args)
        return json.loads(out.stdout.decode("utf-8"))

    def load(self, url):
        self.driver.get("about:blank")
        self.driver.get(url)
        WebDriverWait(self.driver, WAIT).until(
            lambda d: d.execute_script("return document.body && document.body.dataset.lists === 'ready'"))

    def state(self):
        return self.driver.execute_script(STATE)

    def compare(self, name, expected, check_messages=None):
        """The page against the tool's --json: cells, selections, stale."""
        got = self.state()
        wrong = [(c, t, got["cells"].get(c)) for c, t in expected["cells"].items() if got["cells"].get(c) != t]
        if wrong:
            self.fail(f"{name}: {len(wrong)} cells differ from the tool's, first {wrong[:3]}")
        if got["selected"] != expected["selected"]:
            self.fail(f"{name}: chosen items {got['selected']} instead of {expected['selected']}")
        if sorted(got["stale"]) != sorted(expected["stale"]):
            self.fail(f"{name}: stale {sorted(got['stale'])} instead of {sorted(expected['stale'])}")
        if check_messages is not None and "messages_left_out" not in expected:
            want = Counter(m["text"] for m in expected["messages"])
            seen = Counter()
            for text, count in check_messages:
                seen[text] += count
            if seen != want:
                self.fail(f"{name}: messages {dict(seen)} instead of {dict(want)}")

    def page_file(self):
        return self.driver.execute_script(
            "const s = window.gunesHesap.page.save(); return s.problem === undefined ? s.bytes : null;")

    # ------------------------------------------------------------ tests

    def keep_cascade_figures(self):
        """The page keeps the cascade's own figures, as the tool's scripts do."""
        self.driver.execute_script("window.gunesHesap.page.followInputs(false)")

    def test_golden_scripts(self):
        """Every golden action script through the page's controls: keeping
        the cascade's figures, the tool's cells, stale cells and messages;
        following the inputs (as the page starts), the cells of the tool's
        fresh entry of the same inputs (the script, then recompute), nothing
        stale, the same messages."""
        for script in sorted(GOLDEN.glob("*.txt")):
            expected = json.loads(script.with_suffix(".json").read_text(encoding="utf-8"))
            run = subprocess.run([self.tool, "--json", "-"], capture_output=True, timeout=120,
                                 input=script.read_bytes() + b"\nrecompute\n")
            fresh = json.loads(run.stdout.decode("utf-8"))
            fresh.pop("messages_left_out", None)
            for key in ("messages", "messages_left_out"):  # the recompute's own are silent in the page
                if key in expected:
                    fresh[key] = expected[key]
            for follows in (False, True):
                self.load(self.site.url + "index.html")
                if not follows:
                    self.keep_cascade_figures()
                result = self.driver.execute_async_script(DRIVER, script_actions(script))
                if "error" in result:
                    self.fail(f"{script.name}: {result['error']}")
                    continue
                self.compare(f"{script.name} ({'following' if follows else 'the cascade'})",
                             fresh if follows else expected, result["messages"])

    def test_keyboard_and_save(self):
        """The README's sizing typed with the keyboard as a person does, then
        saved with Kaydet: the tool's cells, the tool's file byte for byte."""
        d = self.driver
        self.load(self.site.url + "index.html")
        box = lambda c: d.find_element(By.CSS_SELECTOR, f'[data-cell="{c}"]')
        d.execute_script("window.gunesHesap.setTypeAheadPause(1e9)")

        def pick(cell, typed):
            box(cell).click()
            box(cell).send_keys(Keys.F4)
            box(cell).send_keys(typed)
            box(cell).send_keys(Keys.ENTER)

        pick("ComboBox1", "TORVANA S QT2")
        pick("COMBOBOX2", "ankara")
        box("Edit3").click()
        box("Edit3").send_keys("4", Keys.TAB)
        d.switch_to.active_element.send_keys("50", Keys.TAB)
        d.switch_to.active_element.send_keys("45", Keys.TAB)
        box("Edit37").click()
        box("Edit37").send_keys(Keys.CONTROL, "a")
        d.execute_cdp_cmd("Input.insertText", {"text": "0,5"})  # a paste over the selected text
        pick("ComboBox3", "mart")
        pick("ComboBox5", "ankara")
        if d.execute_script("const m = document.getElementById('message'); return !!(m && m.open)"):
            self.fail("keyboard: a message box opened: " + d.find_element(By.ID, "message-text").text)
        self.compare("keyboard README sizing", json.loads((GOLDEN / "readme-1.json").read_text(encoding="utf-8")))
        # The open list finds "izmir" as İZMİR (Turkish letter case); the
        # keys count as one word however slowly they arrive.
        d.execute_script("window.gunesHesap.setTypeAheadPause(1e9)")
        box("COMBOBOX2").click()
        box("COMBOBOX2").send_keys(Keys.F4, "izmir")
        active = d.execute_script("const a = document.querySelector('#list-COMBOBOX2 li.active'); return a && a.textContent")
        if active != "İZMİR":
            self.fail(f"type-ahead: 'izmir' highlights {active!r}, not İZMİR")
        box("COMBOBOX2").send_keys(Keys.ESCAPE)

        # Kaydet downloads the file the tool saves for the same sizing.
        want = self.work / "readme.gunes"
        self.run_tool(str(ROOT / "examples/sizing.txt"), "--save", str(want))
        d.find_element(By.XPATH, "//nav//button[text()='Kaydet']").click()
        got = self.downloads / "hesap.gunes"
        WebDriverWait(d, WAIT).until(lambda _: got.exists() and got.stat().st_size > 0)
        if got.read_bytes() != want.read_bytes():
            self.fail("save: the downloaded file differs from the tool's --save")

        self.test_print(quote=False)

        # With the economic inputs, the file keeps them as the tool does.
        econ = {"fuel": "dogalgaz", "fuel-price": "12,5", "price": "45000", "customer": "Ayşe Yılmaz"}
        d.find_element(By.ID, "installer-name").send_keys("Usta Tesisat")  # kept in the browser, printed on the quote
        for key, text in econ.items():
            el = d.find_element(By.CSS_SELECTOR, f'[data-economic="{key}"]')
            if key == "fuel":
                d.execute_script("arguments[0].value = arguments[1]; arguments[0].dispatchEvent(new Event('change'));", el, text)
            else:
                el.send_keys(text)
        want_econ = self.work / "quote.gunes"
        self.run_tool(str(ROOT / "examples/sizing.txt"), "--fuel", "dogalgaz", "--fuel-price", "12,5",
                      "--price", "45000", "--customer", "Ayşe Yılmaz", "--save", str(want_econ))
        if (self.page_file() or "").encode("utf-8") != want_econ.read_bytes():
            self.fail("save: with economic inputs the file differs from the tool's --save")
        tool = self.tool_json("--open", str(want_econ))["economics"]
        turkish = lambda v, n: f"{v:,.{n}f}".replace(",", " ").replace(".", ",").replace(" ", ".")
        for key, decimals, unit in (("saving_tl", 2, "TL"), ("simple_payback_years", 1, "yıl"), ("npv_tl", 2, "TL")):
            shown = d.find_element(By.CSS_SELECTOR, f'[data-economic-figure="{key}"]').text
            if shown != f"{turkish(tool[key], decimals)} {unit}":
                self.fail(f"economics: {key} shows {shown!r}, the tool gives {tool[key]}")
        self.test_print(quote=True)

    def test_print(self, quote):
        """The report printed as a PDF: A4, figures and Turkish letters."""
        d = self.driver
        d.execute_async_script("document.fonts.ready.then(() => arguments[0]())")
        pdf = d.execute_cdp_cmd("Page.printToPDF", {"preferCSSPageSize": True, "printBackground": True})
        path = self.work / "report.pdf"
        path.write_bytes(base64.b64decode(pdf["data"]))
        info = subprocess.run(["pdfinfo", str(path)], capture_output=True, text=True).stdout
        size = next((l for l in info.splitlines() if l.startswith("Page size:")), "")
        pages = next((l.split()[-1] for l in info.splitlines() if l.startswith("Pages:")), "0")
        if "(A4)" not in size:
            self.fail(f"print: the page is not A4: {size!r}")
        if int(pages) != (2 if quote else 1):
            self.fail(f"print: {pages} pages, expected {2 if quote else 1}")
        text = subprocess.run(["pdftotext", "-layout", str(path), "-"], capture_output=True, text=True).stdout
        for word in ("KİŞİ SAYISI", "ŞEHİR", "ANKARA", "TORVANA S QT2", "DEPOLAMA HACMİ", "0,24", "3/4\"",
                     "AĞUSTOS", "İL/İLÇE"):
            if word not in text:
                self.fail(f"print: {word!r} is not in the PDF's text")
        # The letterhead: the maker's, or on a quote the installer's on both pages.
        head = "Usta Tesisat" if quote else "ÜRETİCİ FİRMA ADI"
        if text.count(head) < int(pages):
            self.fail(f"print: the letterhead {head!r} is not on every page")
        if quote and ("TEKLİF" not in text or "Ayşe Yılmaz" not in text or "Doğalgaz" not in text
                      or "KDV" not in text or "imza" not in text):
            self.fail("print: the quote's page lacks its title, the customer, the fuel, the KDV or the signatures")
        fonts = subprocess.run(["pdffonts", str(path)], capture_output=True, text=True).stdout
        if "LiberationSans" not in fonts:
            self.fail("print: the bundled font is not the PDF's font:\n" + fonts)

    def test_keys_and_messages(self):
        """Tab goes through the input cells in the window's order; a temperature
        out of range gives one message box on leaving, and the focus goes
        back into the box once it is closed."""
        d = self.driver
        self.load(self.site.url + "index.html")
        d.find_element(By.CSS_SELECTOR, '[data-cell="ComboBox1"]').click()
        order = ["ComboBox1"]
        for _ in range(4):
            d.switch_to.active_element.send_keys(Keys.TAB)
            order.append(d.switch_to.active_element.get_attribute("data-cell"))
        # The computed cells take no focus.
        if order != ["ComboBox1", "COMBOBOX2", "Edit3", "Edit4", "Edit5"]:
            self.fail(f"tab order: {order}")
        edit5 = d.find_element(By.CSS_SELECTOR, '[data-cell="Edit5"]')
        edit5.click()
        edit5.send_keys("20", Keys.TAB)
        WebDriverWait(d, WAIT).until(lambda _: d.execute_script("return document.getElementById('message')?.open"))
        text = d.find_element(By.ID, "message-text").text
        if text != "Lütfen 35 ile 100 arası bir değer giriniz":
            self.fail(f"message: {text!r}")
        if d.switch_to.active_element.get_attribute("id") != "message-ok":
            self.fail("message: the box's button does not have the focus")
        d.switch_to.active_element.send_keys(Keys.ENTER)
        if d.execute_script("return document.getElementById('message').open"):
            self.fail("message: the box stays open after its button")
        if d.switch_to.active_element.get_attribute("data-cell") != "Edit5":
            self.fail("message: the focus did not go back into İSTENİLEN SU SICAKLIĞI")

    def test_any_text(self):
        """A box's text may hold any character (an emoji, a blank, ':' and
        digits, a control character), and a text too long is refused: every
        box shows the engine's text."""
        d = self.driver
        self.load(self.site.url + "index.html")
        d.execute_script(
            "const b = document.querySelector('[data-cell=\"Edit4\"]');"
            "b.value = '😀 1:2\u001f3 ş'; b.dispatchEvent(new InputEvent('input', {bubbles: true}));"
            "document.getElementById('message-ok')?.click();")
        # A paste longer than a box takes is refused: the box keeps its text.
        d.execute_script(
            "const b = document.querySelector('[data-cell=\"Edit3\"]');"
            "b.value = 'x'.repeat(1001); b.dispatchEvent(new InputEvent('input', {bubbles: true}));")
        shown = self.state()["cells"]
        engine = d.execute_script("return window.gunesHesap.page.texts()")
        wrong = [c for c in engine if shown.get(c) != engine[c]]
        if wrong or engine["Edit4"] != "😀 1:2\x1f3 ş":
            self.fail(f"any text: boxes {wrong[:5]} differ from the engine's texts ({engine['Edit4']!r})")

    def random_files(self, count):
        """Sizing files of random inputs, saved by the tool (a fixed seed)."""
        rng = random.Random(31)
        items = {c: self.run_tool("--list-items", c).stdout.decode("utf-8").splitlines()
                 for c in ("ComboBox1", "COMBOBOX2", "ComboBox3")}
        files = []
        for n in range(count):
            occupancy = "/".join(rng.choice(["1", "0,5", "0,8", "0", "0,25"]) for _ in range(12))
            args = ["--model", rng.choice(items["ComboBox1"]), "--city", rng.choice(items["COMBOBOX2"]),
                    "--persons", str(rng.randint(1, 40)), "--litres", str(rng.randint(20, 120)),
                    "--temp", str(rng.randint(35, 90)), "--occupancy", occupancy,
                    "--month", rng.choice(items["ComboBox3"])]
            path = self.work / f"random-{n}.gunes"
            self.run_tool(*args, "--save", str(path))
            files.append(path)
        return files

    def link(self, base, data):
        return base + "#sizing=" + base64.urlsafe_b64encode(data).decode().rstrip("=")

    def test_share_links(self):
        for path in self.random_files(6):
            self.load(self.link(self.site.url + "index.html", path.read_bytes()))
            self.compare(f"link {path.name}", self.tool_json("--open", str(path)))
            if (self.page_file() or "").encode("utf-8") != path.read_bytes():
                self.fail(f"link {path.name}: the page's file is not the file of the link")

    def test_fuel_named_in_a_file(self):
        """A file whose fuel is written in capitals opens with that fuel
        shown and is saved again as it was."""
        path = self.work / "fuel.gunes"
        self.run_tool(str(ROOT / "examples/sizing.txt"), "--fuel", "DOĞALGAZ", "--fuel-price", "12,5", "--save", str(path))
        self.load(self.link(self.site.url + "index.html", path.read_bytes()))
        shown = self.driver.execute_script("return document.querySelector('[data-economic=\"fuel\"]').value")
        if shown != "dogalgaz":
            self.fail(f"fuel from a file: the list shows {shown!r}")
        if (self.page_file() or "").encode("utf-8") != path.read_bytes():
            self.fail("fuel from a file: saved again, the file differs")

    def test_options(self):
        """A sizing with three options opened from a link: the page's
        Seçenekler table holds the tool's figures of each option; the current
        sizing added as a fourth fills the table; applying an option makes
        its inputs the current ones. A picture for a person to look at."""
        d = self.driver
        path = self.work / "options.gunes"
        self.run_tool(str(ROOT / "examples/sizing.txt"), "--fuel", "dogalgaz", "--fuel-price", "12,5",
                      "--price", "45.000", "--option", "name=Ekonomik;model=ARVEN QT1;month=TEMMUZ;price=32.000",
                      "--option", "name=Büyük aile;persons=6;price=61.000",
                      "--option", "name=Sıcak su;temp=55;price=48.000", "--save", str(path))
        tool = self.tool_json("--open", str(path))["options"]
        self.load(self.link(self.site.url + "index.html", path.read_bytes()))
        table = lambda: d.execute_script(
            "return [...document.querySelectorAll('.options-table tr')].map("
            "(r) => [...r.children].map((c) => c.textContent))")
        rows = table()
        if [c for c in rows[0][1:]] != ["Şu anki", "Ekonomik", "Büyük aile", "Sıcak su"]:
            self.fail(f"options: the headings are {rows[0]!r}")
        controls = ["ComboBox1", "Edit168", "Edit166", "Edit126", "Edit127", "Edit128"]
        for i, option in enumerate(tool):
            for r, control in enumerate(controls):
                shown = rows[r + 1][i + 2].removesuffix(" ★")
                if shown != option["cells"][control]:
                    self.fail(f"options: {option['name']} {control} shows {shown!r}, the tool {option['cells'][control]!r}")
        d.execute_script("[...document.querySelectorAll('.options-commands button')][0].click()")
        if len(table()[0]) != 6:
            self.fail(f"options: adding the current sizing gave {table()[0]!r}")
        if not d.execute_script("return document.querySelector('.options-commands button').disabled"):
            self.fail("options: with four options the add button is not off")
        d.set_window_size(1280, 1000)
        d.execute_script("document.querySelector('.options').scrollIntoView()")
        d.save_screenshot(str(self.build / "page_options.png"))
        d.execute_script("const s = document.getElementById('option-choice'); s.value = '1';"
                         "[...document.querySelectorAll('.options-commands button')][1].click()")
        persons = d.execute_script("return document.querySelector('[data-cell=\"Edit3\"]').value")
        price = d.execute_script("return document.querySelector('[data-economic=\"price\"]').value")
        if (persons, price) != ("6", "61.000"):
            self.fail(f"options: applying Büyük aile gave persons {persons!r}, price {price!r}")

    def test_sense_and_surplus(self):
        """As the window: months of surplus heat named in a line, an input
        that makes no sense on a red ground saying what would, the district
        list opened at the chosen province's own entry."""
        d = self.driver
        self.load(self.link(self.site.url + "index.html", self.readme_file().read_bytes()))
        surplus = d.execute_script("const n = document.querySelector('.surplus-notice'); return n.hidden ? '' : n.textContent")
        if not surplus.startswith("Isı fazlası: "):
            self.fail(f"surplus: the line says {surplus!r}")
        d.execute_script(
            "const b = document.querySelector('[data-cell=\"Edit3\"]');"
            "b.value = '0'; b.dispatchEvent(new InputEvent('input', {bubbles: true}));"
            "document.getElementById('message-ok')?.click();")
        marked = d.execute_script(
            "const b = document.querySelector('[data-cell=\"Edit3\"]');"
            "return b.classList.contains('implausible') ? b.title : null")
        if not marked or "KİŞİ SAYISI" not in marked:
            self.fail(f"sense: KİŞİ SAYISI 0 is not marked as making no sense ({marked!r})")
        self.load(self.site.url + "index.html")
        d.execute_script("document.querySelector('#list-COMBOBOX2 li[data-index=\"6\"]').click()")  # ANKARA
        district = d.find_element(By.CSS_SELECTOR, '[data-cell="ComboBox5"]')
        district.click()
        district.send_keys(Keys.F4)
        active = d.execute_script("const a = document.querySelector('#list-ComboBox5 li.active'); return a && a.textContent")
        if active != "ANKARA":
            self.fail(f"district list: opens at {active!r}, not at ANKARA's own entry")

    def test_print_asks_about_inputs_that_make_no_sense(self):
        """Yazdır with an input that makes no sense asks first, as the
        window does: İptal (the default) prints nothing, "Olduğu gibi" prints."""
        d = self.driver
        self.load(self.link(self.site.url + "index.html", self.readme_file().read_bytes()))
        d.execute_script(
            "const b = document.querySelector('[data-cell=\"Edit3\"]');"
            "b.value = '-4'; b.dispatchEvent(new InputEvent('input', {bubbles: true}));"
            "document.getElementById('message-ok')?.click();")
        d.execute_script("window.printed = 0; window.print = () => { window.printed += 1; };")
        for answer, prints in ((1, 0), (0, 1)):
            d.find_element(By.XPATH, "//nav//button[text()='Yazdır…']").click()
            WebDriverWait(d, WAIT).until(lambda _: d.find_elements(By.CSS_SELECTOR, "#message .answer"))
            buttons = d.find_elements(By.CSS_SELECTOR, "#message .answer")
            text = d.find_element(By.ID, "message-text").text
            if [b.text for b in buttons] != ["Olduğu gibi", "İptal"] or "KİŞİ SAYISI" not in text:
                self.fail(f"sense question: {text!r} with {[b.text for b in buttons]}")
                return
            if d.execute_script("return document.activeElement.textContent") != "İptal":
                self.fail("sense question: İptal is not the default")
            buttons[answer].click()
            WebDriverWait(d, WAIT).until(lambda _: d.execute_script("return window.printed") == prints)

    def test_print_asks_about_stale_figures(self):
        """Yazdır with stale figures asks first: İptal prints nothing,
        "Yeniden hesapla" recomputes (no figure stale) and then prints."""
        d = self.driver
        script = GOLDEN / "session-05.txt"
        self.load(self.site.url + "index.html")
        self.keep_cascade_figures()
        d.execute_async_script(DRIVER, script_actions(script))
        d.execute_script("window.printed = 0; window.print = () => { window.printed += 1; };")
        stale_before = len(self.state()["stale"])
        for answer, prints, stale in ((2, 0, stale_before), (0, 1, 0)):
            d.find_element(By.XPATH, "//nav//button[text()='Yazdır…']").click()
            buttons = d.find_elements(By.CSS_SELECTOR, "#message .answer")
            if len(buttons) == 2:  # the sizing's inputs that make no sense are asked about first
                buttons[0].click()
                WebDriverWait(d, WAIT).until(lambda _: len(d.find_elements(By.CSS_SELECTOR, "#message .answer")) == 3)
                buttons = d.find_elements(By.CSS_SELECTOR, "#message .answer")
            if len(buttons) != 3 or not stale_before:
                self.fail(f"print question: {len(buttons)} answers with {stale_before} stale figures")
                return
            buttons[answer].click()
            WebDriverWait(d, WAIT).until(lambda _: d.execute_script("return window.printed") == prints)
            if len(self.state()["stale"]) != stale:
                self.fail(f"print question: answer {answer} leaves {len(self.state()['stale'])} stale figures")

    def test_leaving_asks_about_unsaved_input(self):
        """Leaving the page (a cancelable beforeunload, as closing the tab or
        reloading sends) asks first only while the inputs differ from those
        last opened, linked or saved with Kaydet, as closing the window does."""
        d = self.driver
        asks = lambda: d.execute_script(
            "const e = new Event('beforeunload', {cancelable: true}); window.dispatchEvent(e); return e.defaultPrevented")
        typed = lambda selector, text: lambda: d.execute_script(
            "const b = document.querySelector(arguments[0]); b.value = arguments[1];"
            "b.dispatchEvent(new InputEvent('input', {bubbles: true}));", selector, text)
        link = self.link(self.site.url + "index.html", self.readme_file().read_bytes())
        for step, action, want in (
                ("a new page", lambda: self.load(self.site.url + "index.html"), False),
                ("KİŞİ SAYISI typed", typed('[data-cell="Edit3"]', "4"), True),
                ("Kaydet", lambda: d.find_element(By.XPATH, "//nav//button[text()='Kaydet']").click(), False),
                ("a price typed in Ekonomi", typed('[data-economic="price"]', "45000"), True),
                ("a share link opened", lambda: self.load(link), False),
                ("the link's persons typed", typed('[data-cell="Edit3"]', "6"), True)):
            action()
            if asks() != want:
                self.fail(f"leaving after {step}: {'asks' if not want else 'does not ask'}")

    def readme_file(self):
        path = self.work / "readme-link.gunes"
        if not path.exists():
            self.run_tool(str(ROOT / "examples/sizing.txt"), "--save", str(path))
        return path

    def test_refused_links(self):
        """A link whose sizing is no sizing file, or no base64url, opens
        nothing: one message says why, the sheet stays as it started."""
        start = None
        for name, fragment in (("another version", base64.urlsafe_b64encode(b"gunes-hesap-sizing 2\n").decode().rstrip("=")),
                               ("no UTF-8", base64.urlsafe_b64encode(b"gunes-hesap-sizing 1\nmodel = \"\xff\"\n").decode().rstrip("=")),
                               ("no base64url", "a$b")):
            self.load(self.site.url + "index.html#sizing=" + fragment)
            text = self.driver.execute_script(
                "const m = document.getElementById('message'); return m && m.open ? m.querySelector('#message-text').textContent : null")
            if not text:
                self.fail(f"refused link ({name}): no message says why")
            self.driver.execute_script("document.getElementById('message-ok')?.click()")
            cells = self.state()["cells"]
            start = start or cells
            if cells != start or cells["COMBOBOX2"] != "":
                self.fail(f"refused link ({name}): the sheet changed")

    def test_phone(self):
        d = self.driver
        d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                          {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        try:
            self.load(self.site.url + "index.html")
            page, table, box = d.execute_script(
                "const t = document.querySelector('.table-scroll');"
                "return [document.documentElement.scrollWidth, t.scrollWidth, t.clientWidth];")
            if page > 390:
                self.fail(f"phone: the page is {page} px wide at 390 px")
            if not table > box:
                self.fail("phone: the monthly table does not scroll in its own box")
            order = d.execute_script(
                "return ['.choices', '.installation', '.table-scroll', '.chart-box']"
                ".map((s) => document.querySelector(s).getBoundingClientRect().top);")
            if order != sorted(order):
                self.fail(f"phone: inputs, installation, table, chart are not one below the other: {order}")
        finally:
            d.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_offline(self):
        d = self.driver
        self.load(self.site.url + "index.html")
        d.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[0]())")
        if not d.execute_script("return !!navigator.serviceWorker.controller"):
            self.load(self.site.url + "index.html")  # the worker takes the page at its next load
        self.site.stop()
        path = self.random_files(1)[0]
        self.load(self.link(self.site.url + "index.html", path.read_bytes()))
        self.compare("offline reload", self.tool_json("--open", str(path)))

    def test_one_file(self):
        path = self.random_files(1)[0]
        page = (self.build / "gunes-hesap.html").as_uri()
        self.load(self.link(page, path.read_bytes()))
        self.compare("one file from file://", self.tool_json("--open", str(path)))
        loaded = self.driver.execute_script(
            "return performance.getEntriesByType('resource').map((r) => r.name)")
        if loaded:
            self.fail(f"one file: it loaded other files: {loaded}")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    test = PageTest(sys.argv[1], sys.argv[2])
    started = time.monotonic()
    try:
        for name in ("test_golden_scripts", "test_keys_and_messages", "test_any_text", "test_keyboard_and_save", "test_share_links", "test_refused_links", "test_sense_and_surplus", "test_options", "test_print_asks_about_inputs_that_make_no_sense", "test_print_asks_about_stale_figures", "test_fuel_named_in_a_file", "test_leaving_asks_about_unsaved_input", "test_phone",
                     "test_one_file", "test_offline"):
            try:
                getattr(test, name)()
            except Exception:  # a test that breaks is a failure, the others still run
                test.fail(f"{name}: {traceback.format_exc()}")
            print(f"page_test: {name} done at {time.monotonic() - started:.1f} s", flush=True)
    finally:
        test.close()
    if test.failures:
        print(f"page_test: {len(test.failures)} failures")
        sys.exit(1)
    print("page_test: all passed")


if __name__ == "__main__":
    main()
