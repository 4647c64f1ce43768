#!/usr/bin/env python3
"""The status-code table of the tools (tools/common/StatusCodes.def) as
docs/status-codes.md, and the checks that keep them true.

  status_codes.py --write   rewrites docs/status-codes.md from the table
  status_codes.py --check   fails when docs/status-codes.md differs from the
                            table, or when the library's sources hold a status
                            code the table lacks
"""
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
TABLE = ROOT / "tools" / "common" / "StatusCodes.def"
DOC = ROOT / "docs" / "status-codes.md"
# The folders that make up the library (CATV5_SOURCE_DIRS of CMakeLists.txt).
LIBRARY_DIRS = ["core", "part", "entities", "api", "journal", "annotations", "materials", "cgr", "product",
                "reader", "document", "module", "session"]
# Negative constants of the sources that are no status codes.
NOT_STATUS = {-32768}

ROW = re.compile(r'^CATV5_STATUS\((\w+), (-?\d+), "([^"]*)", "([^"]*)"\)$')
KIND_TITLES = [
    ("Writer", "Writer results",
     "A negative result of a writer call (the module, the session, the document, entity and body handles)."),
    ("LastError", "Reader last errors",
     "The code `CC5GetLastError` gives after a reader call failed; the first code stays until it is cleared "
     "(`CC5SetLastError(0)`)."),
    ("Manager", "Reader manager statuses", "The status every `CC5Manager` operation returns."),
    ("Identify", "Document identification results",
     "The negative document types of `CC5IdentifyDocument` (0 to 5 name the document kind)."),
]


def read_table():
    rows = []
    for number, line in enumerate(TABLE.read_text(encoding="utf-8").splitlines(), 1):
        if not line or line.startswith("//"):
            continue
        match = ROW.match(line)
        if match is None:
            sys.exit(f"{TABLE}:{number}: not a CATV5_STATUS row: {line}")
        rows.append((match.group(1), int(match.group(2)), match.group(3), match.group(4)))
    return rows


def markdown(rows):
    out = ["# Status codes", "",
           "Every status code the library returns, with its meaning and the calls that return it.",
           "The tools print a code with its meaning from the same table (`tools/common/StatusCodes.def`);",
           "this page is made from it by `scripts/status_codes.py --write`.", ""]
    for kind, title, intro in KIND_TITLES:
        out += [f"## {title}", "", intro, "", "| code | meaning | returned by |", "|---|---|---|"]
        out += [f"| {code} | {meaning} | {calls} |" for k, code, meaning, calls in rows if k == kind]
        out.append("")
    return "\n".join(out)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    text = re.sub(r'"(?:\\.|[^"\\])*"', '""', text)
    return re.sub(r"//[^\n]*", " ", text)


# A negative literal of four or five digits where a value is given: returned,
# assigned, initialised, passed or chosen.
WRITER_CODE = re.compile(r"(?:(?:return|=|\?|:|\()\s*(-\d{4,5})(?![\d.])|,\s*(-\d{4,5})\s*\))")
# A literal or a named constant (k...): a variable passes on a code stored before.
LAST_ERROR_CALL = re.compile(r"CC5SetLastError\(\s*(\d+|k\w+)\s*\)")
NAMED_CONSTANT = re.compile(r"\b(k\w+)\s*=\s*(-?\d+)\s*;")


def library_codes():
    writer, last_error = set(), set()
    constants = {}
    texts = []
    for folder in LIBRARY_DIRS:
        for path in sorted((ROOT / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                texts.append((path, strip_comments(path.read_text(encoding="utf-8", errors="replace"))))
    for _, text in texts:
        for name, value in NAMED_CONSTANT.findall(text):
            constants.setdefault(name, int(value))
    for path, text in texts:
        for first, last in WRITER_CODE.findall(text):
            code = int(first or last)
            if code not in NOT_STATUS:
                writer.add((code, path.relative_to(ROOT)))
        for argument in LAST_ERROR_CALL.findall(text):
            code = int(argument) if argument.isdigit() else constants.get(argument)
            if code is None:
                sys.exit(f"{path}: CC5SetLastError({argument}): the value of {argument} is not found")
            if code != 0:
                last_error.add((code, path.relative_to(ROOT)))
    return writer, last_error


def main():
    if len(sys.argv) != 2 or sys.argv[1] not in ("--write", "--check"):
        sys.exit(__doc__)
    rows = read_table()
    seen = set()
    for kind, code, _, _ in rows:
        if kind not in {k for k, _, _ in KIND_TITLES}:
            sys.exit(f"unknown kind {kind} for {code}")
        if (kind, code) in seen:
            sys.exit(f"{kind} {code} is in the table twice")
        seen.add((kind, code))
    text = markdown(rows)
    if sys.argv[1] == "--write":
        DOC.write_text(text, encoding="utf-8")
        return 0
    failures = []
    if not DOC.exists() or DOC.read_text(encoding="utf-8") != text:
        failures.append(f"{DOC.relative_to(ROOT)} differs from the table: run scripts/status_codes.py --write")
    writer, last_error = library_codes()
    writer_codes = {code for kind, code, _, _ in rows if kind == "Writer"}
    last_error_codes = {code for kind, code, _, _ in rows if kind == "LastError"}
    for code, path in sorted(writer):
        if code not in writer_codes:
            failures.append(f"{path}: returns {code}, which the table lacks")
    for code, path in sorted(last_error):
        if code not in last_error_codes:
            failures.append(f"{path}: stores the last error {code}, which the table lacks")
    if len(writer) < 100:
        failures.append(f"the scan found only {len(writer)} codes: it no longer matches how codes are written")
    for failure in failures:
        print(failure)
    print(f"{len(rows)} codes in the table; {len({c for c, _ in writer})} writer and "
          f"{len({c for c, _ in last_error})} last-error codes in the sources")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
