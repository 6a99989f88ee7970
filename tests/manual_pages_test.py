#!/usr/bin/env python3
"""The scripting tool's manual page (made from its --help at build time)
names every option the tool's sources accept, every list cell and every exit
status: an option added without a word in the help fails here.

Usage: manual_pages_test.py PAGE SOURCE_DIR..."""
import pathlib
import re
import sys


def words_of(page: str) -> str:
    """The page as a reader sees it: roff's font changes and escapes dropped."""
    page = re.sub(r"\\f[BIRP]", "", page)
    return page.replace("\\-", "-").replace("\\&", "").replace("\\e", "\\")


def options_in(sources) -> set:
    """Every long option written as a string literal in the tool's sources."""
    found = set()
    for folder in sources:
        for path in sorted(pathlib.Path(folder).glob("*.[ch]pp")):
            for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', path.read_text(encoding="utf-8")):
                found.update(re.findall(r"(?<![\w-])--[a-z][a-z-]*[a-z]", literal))
    return found


def main() -> int:
    page = words_of(pathlib.Path(sys.argv[1]).read_text(encoding="utf-8"))
    sources = [s for s in sys.argv[2:] if pathlib.Path(s).is_dir()]
    options = options_in(sources)
    failures = []
    if len(options) < 10:
        failures.append(f"found too few options in {sources}: {sorted(options)}")
    failures += [f"option {o} is not in the manual page" for o in sorted(options) if o not in page]
    failures += [f"list cell {c} is not in the manual page"
                 for c in ("ComboBox1", "COMBOBOX2", "ComboBox3", "ComboBox5") if c not in page]
    section = page[page.find("Exit status"):]
    if page.find("Exit status") < 0:
        failures.append("the manual page has no exit status")
    failures += [f"exit status {n} is not described" for n in "012" if not re.search(rf"\b{n} when\b", section)]
    for f in failures:
        print(f, file=sys.stderr)
    print(f"{len(options)} options checked against {sys.argv[1]}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
