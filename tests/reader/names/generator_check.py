#!/usr/bin/env python3
"""The name-table generator stops on a name that its code page cannot hold.

usage: generator_check.py GENERATOR TABLES_DIR
Copies the tables, puts one faulty name at a time into a copy and expects the
generator to refuse it; the unchanged tables are expected to generate.
"""
import os
import shutil
import subprocess
import sys
import tempfile

# (file, line prefix, field, faulty text): each is outside its code page. The
# fields are index, key, then en, fr, de, it, ja, ko, zh, ru.
FAULTS = [
    ("group01.txt", "0\t", 3, "Esquisse\u20ac"),  # Windows-1252 only, not ISO 8859-1
    ("group01.txt", "0\t", 8, "\u9ad4"),  # GBK only, not GB 2312
    ("group01.txt", "0\t", 9, "\u30b9"),  # katakana in Windows-1251
    ("group01.txt", "0\t", 6, "\ud55c"),  # Hangul in Shift_JIS
    ("group01.txt", "0\t", 2, "Sk\u00e9tch"),  # non-ASCII English
    ("constraints.txt", "0\t", 7, "\u4e00\u2603"),  # a snowman in EUC-KR
]


def run(generator, tables, out):
    return subprocess.run([sys.executable, generator, tables, out], capture_output=True, text=True)


def main(argv):
    generator, tables = argv[1], argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        out = os.path.join(work, "out.cpp")
        copy = os.path.join(work, "tables")
        shutil.copytree(tables, copy)
        if run(generator, copy, out).returncode != 0:
            print("the unchanged tables do not generate")
            return 1
        for file_name, prefix, column, text in FAULTS:
            path = os.path.join(copy, file_name)
            original = open(path, encoding="utf-8").read()
            lines = original.split("\n")
            for k, line in enumerate(lines):
                if line.startswith(prefix):
                    fields = line.split("\t")
                    fields[column] = '"%s"' % text
                    lines[k] = "\t".join(fields)
                    break
            with open(path, "w", encoding="utf-8") as f:
                f.write("\n".join(lines))
            result = run(generator, copy, out)
            if result.returncode != 1 or "does not encode" not in result.stderr:
                print("%s column %d %r: exit %d, %s" % (file_name, column, text, result.returncode, result.stderr.strip()))
                failures += 1
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
