#!/usr/bin/python3
"""The browser page against the window and the native engine, in one run:

    /usr/bin/python3 bench/web_bench.py [BUILD-WEB] [BUILD] [ROUNDS]

(defaults build-web, build, 15). BUILD is a Release build (preset default)
with engine_bench, engine_bench_portable, ui_province_bench and the window
program; BUILD-WEB the web preset's build. Needs chromium, chromium-driver,
python3-selenium and Xvfb.

- keystroke: typing "5" after "4" in KİŞİ SAYISI and Backspace back, the
  median of both ways. The page: from the input event to the figures in the
  boxes, the chart and the Ekonomi figures redrawn and the page laid out
  (handler + forced layout), and separately to the next frame the browser
  paints; the window: ui_province_bench PersonsKey (key event, cascade,
  repaint), offscreen.
- province change ANTALYA <-> ARDAHAN in the engine's benchmark sizing: the
  engine alone, bench/province_loop.cpp built natively (x87) and as
  WebAssembly (run by node), alternately, 5 runs each; beside it the page's
  whole action in chromium (the engine, the fresh entry for the stale
  marks and the outcome handed to JavaScript, without drawing) and
  engine_bench natively (x87 and portable type).
- navigation to a painted sizing (a share link, over loopback, cache warm):
  performance.now() at the first frame after document.body.dataset.ready is
  set, against the window's start-up to its first full-size frame on Xvfb
  (bench/window_startup.sh, without a window manager), run in three blocks
  between the navigations.
- the page's weight: every file of build-web/site but the font, gzip -9.
"""
import base64
import functools
import gzip
import http.server
import json
import math
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

ROOT = pathlib.Path(__file__).resolve().parents[1]

MEASURE_KEYS = r"""
const [rounds, done] = [arguments[0], arguments[arguments.length - 1]];
const box = document.querySelector('[data-cell="Edit3"]');
const frame = () => new Promise((r) => requestAnimationFrame(() => {
  const c = new MessageChannel(); c.port1.onmessage = () => r(); c.port2.postMessage(0);
}));
(async () => {
  const sync = [], painted = [];
  for (let i = 0; i < rounds * 2; ++i) {
    await frame();
    const t0 = performance.now();
    box.value = i % 2 ? '4' : '45';
    box.dispatchEvent(new InputEvent('input', { bubbles: true }));
    await Promise.resolve();          // the report's rebuild, queued as a microtask
    void document.body.offsetHeight;  // style and layout
    sync.push(performance.now() - t0);
    await frame();
    painted.push(performance.now() - t0);
  }
  done({ sync, painted });
})();
"""

MEASURE_PROVINCE = r"""
const rounds = arguments[0];
const ui = window.gunesHesap;
const items = ui.cells.get('COMBOBOX2').items;
const [there, back] = [items.indexOf('ARDAHAN'), items.indexOf('ANTALYA')];
const times = [];
for (let i = 0; i < 20; ++i) ui.page.choose('COMBOBOX2', i % 2 ? back : there);  // warm-up
// performance.now() is coarse (0,1 ms) in a page that is not cross-origin
// isolated: each figure is the mean of a batch of 100 changes.
for (let r = 0; r < rounds; ++r) {
  const t0 = performance.now();
  for (let i = 0; i < 100; ++i) ui.page.choose('COMBOBOX2', i % 2 ? back : there);
  times.push((performance.now() - t0) / 100);
}
ui.run(() => ui.page.choose('COMBOBOX2', back), 'COMBOBOX2');
return times;
"""

# The moment the sizing is painted: the first frame after the page says it
# is ready, noted by a script the browser runs in every new document before
# the page's own (a script the driver runs once the navigation has returned,
# after the load event, can come long after that frame and would time the
# driver instead).
PAINTED_WATCH = r"""
new MutationObserver((records, observer) => {
  if (!document.body || document.body.dataset.ready !== 'true') return;
  observer.disconnect();
  requestAnimationFrame(() => {
    const c = new MessageChannel();
    c.port1.onmessage = () => { window.ghPainted = performance.now(); };
    c.port2.postMessage(0);
  });
}).observe(document, { attributes: true, subtree: true, attributeFilter: ['data-ready'] });
"""

PAINTED = r"""
const done = arguments[arguments.length - 1];
const wait = () => window.ghPainted !== undefined ? done(window.ghPainted) : setTimeout(wait, 5);
wait();
"""


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".mjs": "text/javascript"}

    def log_message(self, *args):
        pass


def median(xs):
    return statistics.median(xs)


def engine_sizing(tool):
    """The engine benchmark's sizing as a file: ARVEN QT1, ANTALYA, 4 persons,
    50 litres, 45 °C, OCAK."""
    path = pathlib.Path(tempfile.mkstemp(suffix=".gunes")[1])
    subprocess.run([tool, "--model", "ARVEN QT1", "--city", "ANTALYA", "--persons", "4", "--litres", "50",
                    "--temp", "45", "--month", "ocak", "--save", str(path)], check=True, capture_output=True)
    data = path.read_bytes()
    path.unlink()
    return data


def page_figures(site, sizing, rounds, between=lambda navigations: None):
    handler = functools.partial(Quiet, directory=str(site))
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html#sizing=" + \
        base64.urlsafe_b64encode(sizing).decode().rstrip("=")
    profile = tempfile.mkdtemp(prefix="gh-bench-")
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-dev-shm-usage",
                 f"--user-data-dir={profile}", "--window-size=1920,1080"):
        options.add_argument(flag)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    d = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    d.set_script_timeout(120)
    d.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": PAINTED_WATCH})
    try:
        navigations = []
        for i in range(rounds + 1):
            d.get("about:blank")
            d.get(url)
            t = d.execute_async_script(PAINTED)
            if i:  # the first fills the caches
                navigations.append(t)
                between(len(navigations))
        keys = d.execute_async_script(MEASURE_KEYS, rounds * 4)
        province = d.execute_script(MEASURE_PROVINCE, rounds * 2)
    finally:
        d.quit()
        server.shutdown()
    return {"navigation_ms": median(navigations), "key_sync_ms": median(keys["sync"]),
            "key_painted_ms": median(keys["painted"]), "province_us": median(province) * 1000}


def bench_median(program, pattern, env=None):
    out = subprocess.run([program, f"--benchmark_filter={pattern}", "--benchmark_repetitions=5",
                          "--benchmark_report_aggregates_only=true", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True, env=env).stdout
    rows = [b for b in json.loads(out)["benchmarks"] if b.get("aggregate_name") == "median"]
    unit = {"ns": 1e-3, "us": 1, "ms": 1e3}
    return median([b["real_time"] * unit[b["time_unit"]] for b in rows])  # µs


def window_startups(build, runs):
    """The window's start-ups without a window manager, each run's (ms)."""
    out = subprocess.run(["bash", str(ROOT / "bench/window_startup.sh"), str(build / "src/app/gunes-hesap"), str(runs)],
                         capture_output=True, text=True, check=True).stdout
    m = re.search(r"without a window manager: start-up to the full-size frame \(ms\), \d+ runs: .*; each: ([\d. ]+)", out)
    return [float(t) for t in m.group(1).split()]


def weight(site):
    total = 0
    for p in sorted(site.rglob("*")):
        if p.is_file() and p.suffix != ".ttf":
            total += len(gzip.compress(p.read_bytes(), 9))
    return total


def main():
    build_web = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "build-web").resolve()
    build = pathlib.Path(sys.argv[2] if len(sys.argv) > 2 else "build").resolve()
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 15
    sizing = engine_sizing(str(build / "src/cli/gunes-hesap-cli"))
    # The window's start-ups come in three blocks between the page's
    # navigations, so that a load on the machine that changes during the
    # run weighs on both alike.
    startups = []
    block = max(1, rounds // 3)
    runs = max(2, math.ceil(max(5, rounds // 2) / 3))
    page = page_figures(build_web / "site", sizing, rounds,
                        lambda done: startups.extend(window_startups(build, runs)) if done % block == 0 else None)
    offscreen = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    subprocess.run(["cmake", "--build", str(build_web), "--target", "gh_web_province_loop"], check=True,
                   capture_output=True, env=dict(os.environ, NODE_PATH="/usr/share/nodejs"))
    loops = {"native": [], "wasm": []}
    for _ in range(5):
        loops["native"].append(float(subprocess.run([str(build / "bench/province_loop")], capture_output=True,
                                                     text=True, check=True).stdout))
        loops["wasm"].append(float(subprocess.run(["node", str(build_web / "bench/province-loop.js")],
                                                  capture_output=True, text=True, check=True).stdout))
    loop_native, loop_wasm = median(loops["native"]), median(loops["wasm"])
    native = bench_median(str(build / "bench/engine_bench"), "^ProvinceChange/")
    portable = bench_median(str(build / "bench/engine_bench_portable"), "^ProvinceChange/")
    window_key = bench_median(str(build / "bench/ui_province_bench"), "^PersonsKey/", offscreen) / 1000
    startup = median(startups)
    kb = weight(build_web / "site") / 1024
    print(f"keystroke (KİŞİ SAYISI 4 <-> 45): page {page['key_sync_ms']:.2f} ms to laid out, "
          f"{page['key_painted_ms']:.2f} ms to the next painted frame; window {window_key:.2f} ms; "
          f"ratio {page['key_sync_ms'] / window_key:.2f} (laid out), {page['key_painted_ms'] / window_key:.2f} (painted)")
    print(f"navigation to a painted sizing: page {page['navigation_ms']:.0f} ms; window start-up {startup:.0f} ms; "
          f"ratio {page['navigation_ms'] / startup:.2f}")
    print(f"province change, the engine alone: wasm (node) {loop_wasm:.1f} µs; native {loop_native:.1f} µs; "
          f"ratio {loop_wasm / loop_native:.2f}")
    print(f"province change, the page's whole action (chromium): {page['province_us']:.1f} µs; engine_bench native "
          f"{native:.1f} µs (portable type {portable:.1f} µs)")
    print(f"page weight without the font: {kb:.0f} KB gzip")


if __name__ == "__main__":
    main()
