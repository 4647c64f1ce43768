#!/usr/bin/env python3
"""Writes the C++ source of the localised name tables from their UTF-8 texts.

usage: generate_name_tables.py TABLES_DIR OUTPUT.cpp

TABLES_DIR holds group01.txt .. group14.txt (the name keys and their display
names), bodies.txt and constraints.txt. Each display name is stored in the code
page of its language; a name that its code page cannot hold, or whose bytes do
not decode back to the same text, stops the build with a message.

A key listed without display names takes, in English only, the English name
that the same key has in another group (the first in search order); keys
without any stay without a name in every language. No other text is made up.
"""
import os
import sys

LANGUAGES = ["en", "fr", "de", "it", "ja", "ko", "zh", "ru"]
# Code page of each language, and the narrower character set its texts keep to
# (Western names are ISO 8859-1 only, Chinese names GB 2312 only).
CODECS = {
    "en": ("ascii", None),
    "fr": ("cp1252", "latin-1"),
    "de": ("cp1252", "latin-1"),
    "it": ("cp1252", "latin-1"),
    "ja": ("shift_jis", None),
    "ko": ("euc_kr", None),
    "zh": ("gbk", "gb2312"),
    "ru": ("cp1251", None),
}
GROUP_COUNT = 14
SEARCH_ORDER = [1, 2, 3, 4, 14, 5, 6, 7, 8, 9, 10, 11, 12, 13]


class TableError(Exception):
    pass


def unquote(field, where):
    if len(field) < 2 or field[0] != '"' or field[-1] != '"':
        raise TableError("%s: %r is not a text between double quotes" % (where, field))
    return field[1:-1]


def read_table(path):
    """(languages, rows): rows of (index, key, {language: text})."""
    languages = None
    rows = []
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            where = "%s:%d" % (os.path.basename(path), number)
            if not line or line.startswith("#"):
                continue
            fields = line.split("\t")
            if fields[0] == "languages":
                languages = fields[1:]
                for language in languages:
                    if language not in LANGUAGES:
                        raise TableError("%s: unknown language %r" % (where, language))
                continue
            if languages is None:
                raise TableError("%s: row before the languages line" % where)
            if not fields[0].isdigit() or int(fields[0]) != len(rows):
                raise TableError("%s: index %r out of order" % (where, fields[0]))
            if len(fields) < 2 or len(fields) > 2 + len(languages):
                raise TableError("%s: %d fields" % (where, len(fields)))
            key = unquote(fields[1], where)
            names = {languages[k]: unquote(text, where) for k, text in enumerate(fields[2:])}
            rows.append((len(rows), key, names))
    if languages is None:
        raise TableError("%s: no languages line" % path)
    return languages, rows


def encode(text, language, where):
    codec, narrow = CODECS[language]
    try:
        data = text.encode(codec)
        if narrow is not None and text.encode(narrow) != data:
            raise UnicodeError("outside " + narrow)
    except UnicodeError as error:
        raise TableError("%s: %r does not encode in %s (%s)" % (where, text, codec, error))
    if data.decode(codec) != text:
        raise TableError("%s: %r does not decode back from %s" % (where, text, codec))
    if b"\0" in data:
        raise TableError("%s: %r holds a zero byte" % (where, text))
    return data


def literal(data):
    """A C++ string literal holding exactly these bytes."""
    out = ['"']
    for byte in data:
        c = chr(byte)
        if c in '"\\?':
            out.append("\\" + c)
        elif 0x20 <= byte < 0x7F:
            out.append(c)
        else:
            out.append("\\%03o" % byte)
    out.append('"')
    return "".join(out)


def emit_array(out, name, entries):
    out.append("const char* const %s[%d] = {" % (name, len(entries)))
    for entry in entries:
        out.append("    %s," % ("nullptr" if entry is None else literal(entry)))
    out.append("};")


def generate(tables_dir):
    out = [
        "// Generated from the UTF-8 texts of reader/names/tables by",
        "// reader/names/generate_name_tables.py: do not edit.",
        '#include "reader/names/CC5NameTables.h"',
        "",
        "namespace {",
        "",
    ]
    tables = {}
    for group in range(1, GROUP_COUNT + 1):
        tables[group] = read_table(os.path.join(tables_dir, "group%02d.txt" % group))
    english = {}
    for group in SEARCH_ORDER:
        for _, key, names in tables[group][1]:
            if "en" in names:
                english.setdefault(key, names["en"])
    groups = []
    for group in range(1, GROUP_COUNT + 1):
        file_name = "group%02d.txt" % group
        languages, rows = tables[group]
        rows = [(index, key, names if names or key not in english else {"en": english[key]}) for index, key, names in rows]
        keys = []
        for index, key, _ in rows:
            if not key or any(ord(c) < 0x21 or ord(c) > 0x7E for c in key):
                raise TableError("%s: key %r is not printable ASCII" % (file_name, key))
            keys.append(key.encode("ascii"))
        emit_array(out, "kKeys%02d" % group, keys)
        present = []
        for language in LANGUAGES:
            if language not in languages:
                present.append(None)
                continue
            entries = []
            for index, key, names in rows:
                text = names.get(language)
                entries.append(None if text is None else encode(text, language, "%s index %d %s" % (file_name, index, language)))
            name = "kNames%02d_%s" % (group, language)
            emit_array(out, name, entries)
            present.append(name)
        groups.append((len(rows), "kKeys%02d" % group, present))
        out.append("")

    def fixed_table(file_name, count, prefix):
        languages, rows = read_table(os.path.join(tables_dir, file_name))
        if len(rows) != count or languages != LANGUAGES:
            raise TableError("%s: %d rows in languages %s" % (file_name, len(rows), languages))
        names = []
        for language in LANGUAGES:
            entries = []
            for index, _, texts in rows:
                text = texts.get(language)
                entries.append(None if text is None else encode(text, language, "%s index %d %s" % (file_name, index, language)))
            emit_array(out, "%s_%s" % (prefix, language), entries)
            names.append("%s_%s" % (prefix, language))
        return names

    bodies = fixed_table("bodies.txt", 3, "kBodyNames")
    constraints = fixed_table("constraints.txt", 22, "kConstraintNames")
    out += ["", "}  // namespace", ""]
    out.append("const CC5NameGroupTable kCC5NameGroupTables[%d] = {" % GROUP_COUNT)
    for count, keys, present in groups:
        out.append("    {%d, %s, {%s}}," % (count, keys, ", ".join(p if p else "nullptr" for p in present)))
    out.append("};")
    out.append("")
    out.append("const char* const* const kCC5BodyNameTables[8] = {%s};" % ", ".join(bodies))
    out.append("const char* const* const kCC5ConstraintNameTables[8] = {%s};" % ", ".join(constraints))
    out.append("")
    return "\n".join(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        text = generate(argv[1])
    except (TableError, OSError) as error:
        sys.stderr.write("generate_name_tables.py: %s\n" % error)
        return 1
    temporary = argv[2] + ".tmp"
    with open(temporary, "w", encoding="ascii", newline="\n") as f:
        f.write(text)
    os.replace(temporary, argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
