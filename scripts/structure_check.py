#!/usr/bin/env python3
"""Checks the structure of written V5 files against the rules CATIA-saved files
follow, and prints each rule a file breaks.

The rules (all hold in the CATIA-saved samples; run the script on them to see):
- table of contents: the header's offset and length, record numbers in order,
  each record's two kind fields equal, data extents inside the file, apart from
  one another and from the table; "CATStorageProperty", "CATPropertySets",
  "CATDocumentProperty" and the containers' streams are streams (kind 2);
- storage blocks: own number, length and child count, each child the record
  of that number with that name and kind, every record but the first two
  the child of exactly one storage; the identifier storage counts the records;
- "GesToler": its first unit count is the directory's length in 8-byte units
  plus one; "Indexe": each container record points at the directory record of
  its leading number (offset = byte offset / 8 + 1) and lists only leading
  numbers the directory holds (the annotation records' forms are not checked);
- directory ("Data"): records whole, every storage of the file listed by its
  identifier;
- a container's property sets: the entry count the entries that follow;
- storage properties: the common head and the owner tail, byte 0 the same in
  every one of a file (4E at V5R19, 4D from V5-6R2015);
- the document's property sets: the set count the number of sets that follow,
  the summary's properties in CATIA's order, FirstStreamed the text of
  LastSaveVersion, MinimalVersionToRead and CATBuildLevel those of the text,
  the link list the directory's "CATContainer" records by leading number;
- OSMX streams: the header's string-table offset leads to a whole 7C02
  section (in the saved samples it ends the stream; the drawing container's
  stream of an annotated part holds its V4 data after it);
- release stamps: every OSMX stream's version byte and build text the same in
  one file, and the build text's release, service pack and date those of
  LastSaveVersion;
- the camera start-up group by release and kind.

  scripts/structure_check.py [--release N] FILE...

With --release the rules that depend on the release index are checked too
(byte 0 of the storage properties, the camera start-up group). The CATIA-saved
samples break none: scripts/structure_check.py ../shared/samples/catia-v5/*.CATPart

Prints one line per broken rule and a count; exit status 1 when any rule is broken.
"""
import argparse
import os
import re
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tools"))
from extract_constant_blocks import PROPERTY_SETS_HEAD, property_set_entries, read_toc, stream, u32, u16  # noqa: E402

STREAM_NAMES = {"CATStorageProperty", "CATPropertySets", "CATDocumentProperty", "Format", "GesToler",
                "Indexe", "Data", "Project", "ProjectHeader", "TimeStamp", "CATPreview"}
STORAGE_HEAD = bytes.fromhex("110000004441535341554C542D53595354454D45530500000043415449410600000030343138303350")
OWNER_TAIL = bytes.fromhex("9F360846494E4A504C2020")
SUMMARY_ORDER = ["LastSaveVersion", "MinimalVersionToRead", "CATBuildLevel", "CATPDMPersistence", "OMBDoc_0002",
                 "OMBDocument_0001", "FirstStreamed"]
VERSION_RE = re.compile(r"<Version>5/<Version><Release>(\d+)/<Release><ServicePack>(\d+)/<ServicePack>"
                        r"<BuildDate>([^/]*)/<BuildDate>(?:<HotFix>(\d+)/<HotFix>)?$")
BUILD_RE = re.compile(rb"V5R(\d+)SP(\d+)HF(\d+)(?: built on ([0-9.-]+))?")


class Report:
    def __init__(self, path):
        self.path = path
        self.problems = []

    def fail(self, rule, text):
        self.problems.append((rule, text))


def toc_records(data):
    """(entries, raw) where raw gives per record its kind words, number and link."""
    entries = read_toc(data)
    toc = u32(data, 8)
    pos = toc + 64
    pos += 4 + u32(data, pos) + 8
    raw = []
    for _ in entries:
        kind1 = u32(data, pos)
        size1 = u32(data, pos + 4)
        pos += 4 + 4 + 4 + 24 + 36
        name_size = u32(data, pos)
        pos += 4 + name_size
        tail = u32(data, pos)
        number = u32(data, pos + 4)
        kind16 = u16(data, pos + 8)
        kind2 = u32(data, pos + 10)
        link = u32(data, pos + 4 + tail - 4)
        flag = u32(data, pos + 4 + tail - 8)
        raw.append((kind1, size1, number, kind16, kind2, link, flag))
        pos += 4 + tail
    return entries, raw


def parse_storage_block(block):
    if len(block) < 12:
        return None
    total, own, count = struct.unpack_from(">3I", block, 0)
    pos, children = 12, []
    for _ in range(count):
        if pos + 14 > len(block):
            return None
        length, number = struct.unpack_from(">2I", block, pos)
        kind = block[pos + 9]
        name_size = u32(block, pos + 10)
        units = [u16(block, pos + 14 + 2 * i) for i in range(name_size // 2)]
        name = "".join(chr(u) for u in units if u not in (0, 3))
        if length != 14 + name_size:
            return None
        children.append((number, kind, name))
        pos += length
    return total, own, children, pos


def parse_directory(block):
    """[(leading, byte offset, name, type, identifier hex or None)] of the Data records."""
    records, pos = [], 0
    while pos + 8 <= len(block):
        leading, units = struct.unpack_from("<2I", block, pos)
        end = pos + 8 * units
        if units == 0 or end > len(block):
            return records, pos
        rec = block[pos:end]
        name = kind = ident = None
        if len(rec) >= 44 and rec[32:36] == b"\x02\x00\x81\x20":
            names_units = struct.unpack_from("<I", rec, 36)[0]
            names = rec[40:40 + 8 * names_units - 8].split(b"\x00")
            if len(names) >= 2:
                name, kind = names[0].decode("latin-1"), names[1].decode("latin-1")
            tail = rec[40 + 8 * names_units - 8:]
            if tail[:8] == b"\x03\x00\xf7\x00\x03\x00\x00\x00" and len(tail) >= 24:
                ident = tail[8:24].hex()
        records.append((leading, pos, name, kind, ident))
        pos = end
    return records, pos


def storage_name_id(name):
    m = re.match(r"^([0-9a-f]+)_([0-9a-f]+)_([0-9a-f]+)_([0-9a-f]+)$", name)
    if not m:
        return None
    return "".join("%08x" % int(g, 16) for g in m.groups())


def parse_property_sets(block):
    """[(set name, [(property, type, value)])] and the announced count, or None."""
    if block[:3] != b"\x01\x01\x00" or len(block) < 7:
        return None
    count = struct.unpack_from("<I", block, 3)[0]
    pos, sets = 7, []
    while pos < len(block):
        n = struct.unpack_from("<H", block, pos)[0]
        name = block[pos + 2:pos + 2 + n].decode("latin-1")
        pos += 2 + n
        props = []
        if name != "CATPreview":
            k = struct.unpack_from("<I", block, pos)[0]
            pos += 4
            for _ in range(k):
                n = struct.unpack_from("<H", block, pos)[0]
                pname = block[pos + 2:pos + 2 + n].decode("latin-1")
                pos += 2 + n
                ptype = struct.unpack_from("<I", block, pos)[0]
                pos += 4
                if ptype == 14:
                    m = struct.unpack_from("<I", block, pos)[0]
                    value = block[pos + 4:pos + 4 + m].decode("latin-1")
                    pos += 4 + m
                elif ptype == 3:
                    value = struct.unpack_from("<I", block, pos)[0]
                    pos += 4
                elif ptype == 2:
                    value = struct.unpack_from("<H", block, pos)[0]
                    pos += 2
                elif ptype == 12:
                    m = struct.unpack_from("<I", block, pos)[0]
                    pos += 4
                    value = []
                    for _ in range(m):
                        t, length = struct.unpack_from("<II", block, pos)
                        value.append(block[pos + 8:pos + 8 + length].decode("latin-1"))
                        pos += 8 + length
                elif ptype == 0:
                    value = None
                else:
                    return None
                props.append((pname, ptype, value))
        sets.append((name, props))
    if pos != len(block):
        return None
    return count, sets


def osmx_header(block):
    """(version byte, build text) of an OSMX stream, or None."""
    if block[:4] != b"OSMX" or len(block) < 84:
        return None
    if block[6:11] != b"\x00\x47\x00\x00\x00":
        return block[4], None
    n = block[82] - 1
    return block[4], block[83:83 + n].decode("latin-1")


def osmx_table_offset(block):
    """The string-table offset an OSMX stream's header gives, or None."""
    if block[:4] != b"OSMX" or block[6:11] != b"\x00\x47\x00\x00\x00" or len(block) < 84:
        return None
    at = 83 + block[82] - 1
    if block[at:at + 1] == b"\xe7":
        at += 2
        if block[at:at + 4] == b"LS=0":
            at += 4
    if at + 4 > len(block):
        return None
    return struct.unpack_from("<I", block, at)[0]


def check(path, release=None):
    rep = Report(path)
    data = open(path, "rb").read()
    try:
        entries, raw = toc_records(data)
    except Exception as exc:  # noqa: BLE001
        rep.fail("toc", "unreadable: %s" % exc)
        return rep
    toc = u32(data, 8)
    by_number = {}
    extents = []
    for i, (e, r) in enumerate(zip(entries, raw)):
        kind1, size1, number, kind16, kind2, link, flag = r
        if number != i + 2:
            rep.fail("toc", "record %d numbered %d" % (i + 2, number))
        if not (kind1 == kind16 == kind2 == e.kind):
            rep.fail("toc", "%s (%d): kind words %d %d %d" % (e.name, number, kind1, kind16, kind2))
        if size1 != e.size:
            rep.fail("toc", "%s (%d): size words %d %d" % (e.name, number, size1, e.size))
        if e.offset is not None:
            if e.offset + e.size > toc:
                rep.fail("toc", "%s (%d): data past the table" % (e.name, number))
            extents.append((e.offset, e.offset + e.size, e.name))
        elif e.size != 0:
            rep.fail("toc", "%s (%d): size %d without extent" % (e.name, number, e.size))
        base = e.name
        if base in STREAM_NAMES or base.startswith("Cont_"):
            if e.kind != 2:
                rep.fail("kind", "%s (%d) has kind %d, streams have 2" % (e.name, number, e.kind))
        elif storage_name_id(base) is not None or base == "CATIA1":
            if e.kind != 1:
                rep.fail("kind", "%s (%d) has kind %d, storages have 1" % (e.name, number, e.kind))
        by_number[number] = e
    extents.sort()
    for a, b in zip(extents, extents[1:]):
        if b[0] < a[1]:
            rep.fail("toc", "extents of %s and %s overlap" % (a[2], b[2]))

    # Storage blocks.
    parent = {}
    for e in entries:
        if e.kind != 1:
            continue
        parsed = parse_storage_block(stream(data, e))
        if parsed is None:
            rep.fail("storage", "%s: not a storage block" % e.name)
            continue
        total, own, children, end = parsed
        if total != e.size or end != e.size:
            rep.fail("storage", "%s: length %d, records end at %d, entry %d" % (e.name, total, end, e.size))
        if by_number.get(own) is not e:
            rep.fail("storage", "%s: own number %d" % (e.name, own))
        for number, kind, name in children:
            child = by_number.get(number)
            if child is None or child.name != name or child.kind != kind:
                rep.fail("storage", "%s: child %d %s kind %d is %s" %
                         (e.name, number, name, kind, "missing" if child is None else
                          "%s kind %d" % (child.name, child.kind)))
            if number in parent:
                rep.fail("storage", "%s: child %d also in %s" % (e.name, number, parent[number]))
            parent[number] = e.name
    for i, e in enumerate(entries):
        if i >= 1 and (i + 2) not in parent:
            rep.fail("storage", "%s (%d) is no storage's child" % (e.name, i + 2))

    named = {}
    for e in entries:
        named.setdefault(e.name, []).append(e)
    kind = "part" if any(e.name == "CATIA1" for e in entries) and path.lower().endswith(".catpart") else "product"

    # Directory.
    directory = stream(data, named["Data"][0]) if "Data" in named else b""
    records, end = parse_directory(directory)
    if end != len(directory):
        rep.fail("Data", "records end at %d of %d bytes" % (end, len(directory)))
    storage_ids = {storage_name_id(e.name): e.name for e in entries if e.kind == 1 and storage_name_id(e.name)}
    listed = set()
    for leading, at, name, rtype, rid in records:
        if rid is None:
            continue
        listed.add(rid)
    for sid, sname in storage_ids.items():
        if sid not in listed:
            rep.fail("Data", "storage %s is in no directory record" % sname)
    if "GesToler" in named:
        ges = stream(data, named["GesToler"][0])
        units = struct.unpack_from("<I", ges, 12)[0]
        if units != len(directory) // 8 + 1 or struct.unpack_from("<I", ges, 28)[0] != units:
            rep.fail("GesToler", "unit count %d, directory %d bytes" % (units, len(directory)))
    leadings = {r[0]: r for r in records}
    if "Indexe" in named:
        index = stream(data, named["Indexe"][0])
        pos = 0
        while pos < len(index):
            # Records of the container form; the others (annotation records) are not checked.
            if pos + 40 > len(index) or index[pos + 2:pos + 16] != bytes.fromhex("bf002e00000000000000000200e7"):
                break
            offset, lead1, lead2, n = struct.unpack_from("<3IH", index, pos + 20)
            record = leadings.get(lead1)
            if lead1 != lead2:
                break
            if record is None or record[1] // 8 + 1 != offset:
                rep.fail("Indexe", "record at %d: leading %d/%d, offset %d, directory %s" %
                         (pos, lead1, lead2, offset, None if record is None else record[1] // 8 + 1))
            size = (40 + 4 * n + 7) // 8 * 8
            for k in range(n):
                w = struct.unpack_from("<I", index, pos + 40 + 4 * k)[0] & 0xFFFFFF
                if w not in leadings:
                    rep.fail("Indexe", "record at %d lists leading %d, not in the directory" % (pos, w))
            pos += size

    # Storage properties.
    heads = set()
    for e in named.get("CATStorageProperty", []):
        block = stream(data, e)
        if block[1:1 + len(STORAGE_HEAD)] != STORAGE_HEAD:
            rep.fail("CATStorageProperty", "(%d) head differs" % e.number)
        if not block.endswith(OWNER_TAIL):
            rep.fail("CATStorageProperty", "(%d) owner tail differs" % e.number)
        heads.add(block[:1].hex().upper())
    if len(heads) > 1:
        rep.fail("CATStorageProperty", "byte 0 mixed: %s" % sorted(heads))
    if release is not None and heads:
        want = {9: "4E", 15: "4D", 16: "4D", 18: "4D"}.get(release)
        if want and heads != {want}:
            rep.fail("CATStorageProperty", "byte 0 %s at %d, CATIA %s" % (sorted(heads), release, want))

    # Container property sets: entry counts.
    for e in named.get("CATPropertySets", [])[:-1]:
        block = stream(data, e)
        if block.startswith(PROPERTY_SETS_HEAD) and property_set_entries(block) is None:
            rep.fail("CATPropertySets", "(%d): the entry count does not match the entries that follow" % e.number)

    # Document property sets.
    version = None
    doc_sets = named.get("CATPropertySets", [])
    if doc_sets:
        e = doc_sets[-1]
        parsed = parse_property_sets(stream(data, e))
        if parsed is None:
            rep.fail("doc sets", "(%d) does not parse" % e.number)
        else:
            count, sets = parsed
            if count != len(sets):
                rep.fail("doc sets", "announces %d sets, holds %d" % (count, len(sets)))
            names = [s[0] for s in sets]
            summary = dict((p[0], p[2]) for p in sets[0][1]) if sets else {}
            order = [p[0] for p in sets[0][1]] if sets else []
            if names[:1] == ["CATSummaryInformation"] and "LastSaveVersion" in summary:
                version = summary["LastSaveVersion"]
                if "FirstStreamed" in summary:
                    if order != SUMMARY_ORDER:
                        rep.fail("doc sets", "summary order %s" % order)
                    if summary.get("FirstStreamed") != version:
                        rep.fail("doc sets", "FirstStreamed %r, LastSaveVersion %r" %
                                 (summary.get("FirstStreamed"), version))
                m = VERSION_RE.match(version)
                if m:
                    r, sp, date, hf = m.groups()
                    if summary.get("CATBuildLevel") != date:
                        rep.fail("doc sets", "CATBuildLevel %r, version date %r" % (summary.get("CATBuildLevel"), date))
                    if summary.get("MinimalVersionToRead") != "CATIAV5R" + r:
                        rep.fail("doc sets", "MinimalVersionToRead %r, version R%s" %
                                 (summary.get("MinimalVersionToRead"), r))
                    version = (int(r), int(sp), date, int(hf or 0))
                else:
                    rep.fail("doc sets", "LastSaveVersion %r" % version)
                    version = None
            if "CATContainerLinksUpdateInformation" in names:
                links = dict((p[0], p[2]) for p in sets[names.index("CATContainerLinksUpdateInformation")][1])
                want = [r[2] for r in sorted(records) if r[3] == "CATContainer"]
                got = links.get("CATContainersForLinksNotUpdated")
                if got != want:
                    rep.fail("doc sets", "link list %s, directory %s" % (got, want))
                if links.get("NbCATContainersForLinksNotUpdated") != len(got or []):
                    rep.fail("doc sets", "link count %s for %d names" %
                             (links.get("NbCATContainersForLinksNotUpdated"), len(got or [])))

    # Release stamps.
    stamps = set()
    for e in entries:
        block = stream(data, e)
        head = osmx_header(block)
        if head is not None:
            stamps.add(("%02X" % head[0], head[1]))
            table = osmx_table_offset(block)
            if table is not None and (table + 6 > len(block) or block[table:table + 2] != b"\x7c\x02" or
                                      table + struct.unpack_from("<I", block, table + 2)[0] > len(block)):
                rep.fail("OSMX", "%s (%d): the string-table offset %d does not lead to a 7C02 section inside "
                         "the stream (%d bytes)" % (e.name, e.number, table, len(block)))
        for m in BUILD_RE.finditer(block):
            r, sp, hf, date = m.groups()
            if version is not None:
                if int(r) != version[0] or int(sp) != version[1] or int(hf) != version[3] or \
                        (date is not None and date.decode() != version[2]):
                    rep.fail("stamp", "%s (%d): %s in a file of %s" % (e.name, e.number, m.group(0).decode(),
                                                                       version))
    if len(stamps) > 1:
        rep.fail("stamp", "OSMX headers differ: %s" % sorted(stamps, key=str))

    # Camera start-up group.
    has_startup = any(e.name == "Cont_7274ec3a_504_4a4072ae_346" or
                      (e.name == "CATStorageProperty" and b"CameraStartupContainer" in stream(data, e))
                      for e in entries)
    if release is not None:
        # A product with scenes (the demo's "_scenes" companion) holds the group at every release.
        scenes = path.lower().endswith("_scenes.catproduct")
        expected = (release >= 9 and release != 15) if kind == "part" else (release >= 9 or scenes)
        if has_startup != expected:
            rep.fail("camera start-up", "%s at %d in a %s" % ("present" if has_startup else "absent", release, kind))
    return rep


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--release", type=int)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)
    broken = 0
    for path in args.files:
        rep = check(path, args.release)
        for rule, text in rep.problems:
            print("%s: [%s] %s" % (path, rule, text))
        broken += len(rep.problems)
    print("%d broken rules in %d files" % (broken, len(args.files)))
    return 1 if broken else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
