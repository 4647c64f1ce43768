#!/usr/bin/env python3
"""Keeps the README's code examples equal to the example hosts they come from.

A README block is announced by a comment line
    <!-- example: tools/examples/cube_host.cpp readme-part -->
followed by a ```cpp fence; its text is the lines of that file between the two
lines holding "// [readme-part]", with the common indentation removed.

    readme_examples.py ROOT          checks; exit 1 and the differences when a block differs
    readme_examples.py ROOT --write  rewrites the README's blocks from the files
"""
import re
import sys
from pathlib import Path

ANNOUNCE = re.compile(r"^<!-- example: (\S+) (\S+) -->$")


def excerpt(path: Path, tag: str) -> list[str]:
    lines = path.read_text().splitlines()
    marks = [i for i, line in enumerate(lines) if line.strip() == f"// [{tag}]"]
    if len(marks) != 2:
        raise SystemExit(f"{path}: expected two '// [{tag}]' lines, found {len(marks)}")
    body = lines[marks[0] + 1 : marks[1]]
    indent = min((len(l) - len(l.lstrip()) for l in body if l.strip()), default=0)
    return [l[indent:] for l in body]


def main() -> int:
    root = Path(sys.argv[1])
    write = "--write" in sys.argv[2:]
    readme = root / "README.md"
    lines = readme.read_text().splitlines()
    out: list[str] = []
    failures = 0
    i = 0
    found = 0
    while i < len(lines):
        out.append(lines[i])
        m = ANNOUNCE.match(lines[i])
        if not m:
            i += 1
            continue
        found += 1
        want = excerpt(root / m.group(1), m.group(2))
        if i + 1 >= len(lines) or lines[i + 1] != "```cpp":
            print(f"README.md:{i + 1}: the example {m.group(2)} must be followed by a ```cpp fence")
            return 1
        end = i + 2
        while end < len(lines) and lines[end] != "```":
            end += 1
        have = lines[i + 2 : end]
        if have != want:
            failures += 1
            print(f"README.md:{i + 3}: the block differs from {m.group(1)} [{m.group(2)}]")
        out += ["```cpp", *want, "```"]
        i = end + 1
    if found == 0:
        print("README.md announces no example")
        return 1
    if write:
        readme.write_text("\n".join(out) + "\n")
        return 0
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
