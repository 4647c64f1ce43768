#!/usr/bin/env python3
"""Counts the fixed streams of the demo cube and product whose sizes equal those
of CATIA-saved files of the same release.

The saved sizes are the rows of a comparison sheet (a markdown file with one
section "## CATPart, release index N" or "## CATProduct, release index N" per
file and a table | stream / container | class | real size | ours | notes |).
Counted are the rows that give both sizes, without data streams, storage blocks,
CATIA1, Indexe, Data and CATDocumentProperty (their sizes follow the model, not
the format). "ours" is measured afresh: v5demo writes `cube` and `product` at
each release the sheet covers, and each row is paired with our stream of the
same name and class (the class a group's CATStorageProperty names; the
document's own streams have none), streams of one name and class in their
table-of-contents order.

  scripts/fixed_stream_sizes.py [--v5demo PATH] [--sheet PATH] [--list] [--absent-too]

Prints N of M; with --list every row with both sizes. With --absent-too the rows
the sheet gives without a size of ours (streams ours lacked when the sheet was
made) are counted too, measured afresh as the others.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
from extract_constant_blocks import read_toc, stream  # noqa: E402

LEFT_OUT = {"data stream", "storage block", "CATIA1", "Indexe", "Data", "CATDocumentProperty"}
DOCUMENT_CLASSES = {"CATPart", "CATProduct", "CATIA"}


def storage_class(block):
    """The class a CATStorageProperty names: the text after "CATUnicodeString"
    and A0 02 00 00 00 00, given as 34 and its length, or (the B-rep
    container's form) after two bytes up to the 9F that closes it."""
    at = block.find(b"CATUnicodeString")
    if at < 0 or at + 24 > len(block):
        return None
    at += len(b"CATUnicodeString") + 6
    if block[at] == 0x34:
        return block[at + 2:at + 2 + block[at + 1]].decode("latin-1")
    end = block.find(b"\x9f", at + 1)
    return block[at + 1:end].decode("latin-1") if end > 0 else None


def sheet_rows(path, absent_too=False):
    """(kind, release) -> [(name, class, real size)] of the rows with both sizes
    (with absent_too, of every row with a real size)."""
    rows = defaultdict(list)
    current = None
    for line in open(path, encoding="utf-8"):
        m = re.match(r"## (CATPart|CATProduct), release index (\d+)", line)
        if m:
            current = (m.group(1), int(m.group(2)))
            continue
        if current is None or not line.startswith("| ") or line.startswith("| stream /"):
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) < 4 or cells[2] == "-" or (cells[3] == "-" and not absent_too) or cells[0] in LEFT_OUT:
            continue
        if not cells[2].isdigit():
            continue
        rows[current].append((cells[0], cells[1], int(cells[2])))
    return rows


def our_streams(path):
    """(name, class) -> [sizes in table order] of a written file's fixed streams."""
    data = open(path, "rb").read()
    entries = read_toc(data)
    out = defaultdict(list)
    group_class = None  # the class of the group the last CATStorageProperty opened
    for e in entries:
        if e.name == "CATStorageProperty":
            cls = storage_class(stream(data, e)) or ""
            group_class = None if cls in DOCUMENT_CLASSES else cls
            out[("CATStorageProperty", group_class or "")].append(e.size)
            continue
        if e.name == "CATPropertySets":
            out[("CATPropertySets", group_class or "")].append(e.size)
            group_class = None
            continue
        if e.name.startswith("Cont_") or re.match(r"^[0-9a-f]+_[0-9a-f]+_[0-9a-f]+_[0-9a-f]+$", e.name):
            group_class = None
            continue
        group_class = None
        name = "identifier stream" if e.name.startswith(".") else e.name
        out[(name, "")].append(e.size)
    return out


def write_demo(v5demo, kind, release, folder):
    os.makedirs(folder, exist_ok=True)
    subprocess.run([v5demo, kind, "--release", str(release), folder], check=True,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.join(folder, "cube.CATPart" if kind == "cube" else "demo.CATProduct")


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--v5demo", default=os.path.join(HERE, "..", "build", "test", "tools", "v5demo"))
    parser.add_argument("--sheet", default=os.path.join(HERE, "..", "..", "shared", "format-facts",
                                                        "structure-real-vs-ours.md"))
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--absent-too", action="store_true")
    args = parser.parse_args(argv)
    rows = sheet_rows(args.sheet, args.absent_too)
    same = total = 0
    with tempfile.TemporaryDirectory() as tmp:
        for (kind, release) in sorted(rows):
            path = write_demo(args.v5demo, "cube" if kind == "CATPart" else "product", release,
                              os.path.join(tmp, "%s%d" % (kind, release)))
            ours = our_streams(path)
            taken = defaultdict(int)
            for name, cls, real in rows[(kind, release)]:
                sizes = ours.get((name, cls), [])
                i = taken[(name, cls)]
                taken[(name, cls)] += 1
                mine = sizes[i] if i < len(sizes) else None
                total += 1
                same += mine == real
                if args.list or mine != real:
                    print("%-10s %2d  %-22s %-22s real %6d  ours %s" %
                          (kind, release, name, cls or "-", real, "-" if mine is None else mine))
    print("%d of %d fixed streams have CATIA's size" % (same, total))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
