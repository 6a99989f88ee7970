#!/usr/bin/python3
"""Puts the page together.

site/: the page's own files, the generated ones, the bundled font and the
service worker with the list of every file it keeps for offline use (its
cache named after the files' contents, so a new build replaces the old
cache). Beside site/ the one-file page: the engine as a classic script
(the WebAssembly inside it), the style and the page's modules inlined, so
that it works when opened from disk."""
import argparse
import base64
import hashlib
import pathlib
import re
import shutil

FONTS = ["LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"]
# The page's modules in the order the one-file page needs them (each after
# those it imports).
MODULES = ["text.js", "chart.js", "share.js", "dialog.js", "lists.js", "app.js"]


def inline_modules(folder: pathlib.Path) -> str:
    """The page's modules as one module: each in a function of its own
    (its other names stay its own), its exports handed out by name, its
    imports of the others dropped (they come from the enclosing scope)."""
    parts = []
    for name in MODULES:
        text = (folder / name).read_text(encoding="utf-8")
        text = re.sub(r"^import [^;]*;\n", "", text, flags=re.M)
        exports = re.findall(r"^export (?:const|function|class|async function|let) (\w+)", text, flags=re.M)
        if re.search(r"^export (?!const|function|class|async function|let)", text, flags=re.M):
            raise SystemExit(f"{name}: assemble.py takes only exports of declarations")
        text = re.sub(r"^export (const|function|class|async function|let) ", r"\1 ", text, flags=re.M)
        names = ", ".join(exports)
        parts.append(f"// ---- {name}\nconst {{ {names} }} = (() => {{\n{text}\nreturn {{ {names} }};\n}})();")
    return "\n".join(parts)


def main() -> None:
    ap = argparse.ArgumentParser()
    for option in ("--page", "--generated", "--font-dir", "--site", "--single-engine", "--one-file"):
        ap.add_argument(option, required=True)
    a = ap.parse_args()
    page, generated, site = pathlib.Path(a.page), pathlib.Path(a.generated), pathlib.Path(a.site)
    site.mkdir(parents=True, exist_ok=True)
    sources = [p for p in sorted(page.iterdir()) if p.is_file() and p.name != "sw.js"]
    sources += sorted(generated.iterdir())
    for p in sources:
        shutil.copyfile(p, site / p.name)
    (site / "fonts").mkdir(exist_ok=True)
    for font in FONTS:
        shutil.copyfile(pathlib.Path(a.font_dir) / font, site / "fonts" / font)

    kept = sorted([p.name for p in sources] + ["gunes-hesap.mjs", "gunes-hesap.wasm"] + [f"fonts/{f}" for f in FONTS])
    digest = hashlib.sha256()
    for name in kept:
        digest.update(name.encode() + b"\0" + (site / name).read_bytes())
    worker = (page / "sw.js").read_text(encoding="utf-8")
    worker = worker.replace('"@VERSION@"', '"' + digest.hexdigest()[:16] + '"')
    worker = worker.replace("[/* @FILES@ */]", "[" + ", ".join(f'"./{n}"' for n in ["", *kept]) + "]")
    (site / "sw.js").write_text(worker, encoding="utf-8")

    # The one-file page: no service worker, no separate file of any kind.
    html = (page / "index.html").read_text(encoding="utf-8")
    style = (page / "style.css").read_text(encoding="utf-8")
    for font in FONTS:
        data = base64.b64encode((pathlib.Path(a.font_dir) / font).read_bytes()).decode()
        style = style.replace(f"url(fonts/{font})", f"url(data:font/ttf;base64,{data})")
    engine = pathlib.Path(a.single_engine).read_text(encoding="utf-8")
    maker = (generated / "maker.js").read_text(encoding="utf-8").replace("export const", "const")
    modules = maker + "\n" + inline_modules(page)
    html = re.sub(r'<link rel="(?:module)?preload" href="[^"]*"[^>]*>\n', "", html)
    html, compiles = re.subn(r'<script id="engine-compile">\n.*?</script>\n', "", html, flags=re.S)
    if compiles != 1:
        raise SystemExit("index.html: the engine's early compile is not where assemble.py expects it")
    html = html.replace('<link rel="stylesheet" href="style.css">', "<style>\n" + style + "</style>")
    main = '<script type="module" src="main.js"></script>'
    if main not in html:
        raise SystemExit("index.html: the module script is not where assemble.py expects it")
    html = html.replace(main, "<script>\n" + engine.replace("</script", "<\\/script") + "\n</script>\n"
                        '<script type="module">\n' + modules.replace("</script", "<\\/script")
                        + "\nstart(GunesHesap, { oneFile: true });\n</script>")
    pathlib.Path(a.one_file).write_text(html, encoding="utf-8")


if __name__ == "__main__":
    main()
