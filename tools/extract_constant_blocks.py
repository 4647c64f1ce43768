#!/usr/bin/env python3
"""Reads constant blocks of the CATIA V5 format out of CATIA-saved files.

The script parses a file's table of contents, extracts the named streams and
prints C++ rows for core/containers/ConstantBlocks.cpp for the blocks it can
locate exactly: the whole "Project" stream, the entry bytes of the
"CATPropertySets" streams that follow each feature container, the material
link records of a part's "CATDocumentProperty" stream, and the release tag, tag
tail, model template and trailer of its geometry container (geometry_blocks.py). A block is printed
only when its length in the file equals the length the table's row expects;
otherwise the row stays a placeholder. The sample files themselves never go into
the repository, only the rows printed here.

  tools/extract_constant_blocks.py list FILE...      the table of contents
  tools/extract_constant_blocks.py rows RELEASE FILE...  rows for one release index

With CATV5_SAMPLES set to the samples folder, the rows name the files relative to it.
"""
import os
import re
import struct
import sys

from geometry_blocks import geometry_blocks

TOC_MAGIC = b"CATIA_V5 CB0001"


class Entry:
    def __init__(self, number, kind, name, offset, size):
        self.number = number
        self.kind = kind
        self.name = name
        self.offset = offset
        self.size = size


def u32(data, pos):
    return struct.unpack_from(">I", data, pos)[0]


def u16(data, pos):
    return struct.unpack_from(">H", data, pos)[0]


def read_extent(data, pos, tail):
    """Offset and size of an entry's tail of the given length at pos: the tail
    holds u32 number, u16 kind, u32 kind, u32 size, u32 0, 24 bytes of time
    stamps, 36 bytes, then (106 bytes) u32 1, offset, size, size, 0, and last the
    old-release flag and the link number."""
    number = u32(data, pos)
    size = u32(data, pos + 10)
    if tail == 86:
        return number, None, size
    if tail != 106:
        raise ValueError("entry %d: tail of %d bytes" % (number, tail))
    one, offset, size1, size2, zero = struct.unpack_from(">5I", data, pos + 78)
    if one != 1 or size1 != size or size2 != size or zero != 0:
        raise ValueError("entry %d: unexpected extent record" % number)
    return number, offset, size


def read_toc(data):
    """The entries of the table of contents, in table order."""
    toc = u32(data, 8)
    length = u32(data, 12)
    if toc + length != len(data) or data[toc:toc + len(TOC_MAGIC)] != TOC_MAGIC:
        raise ValueError("no table of contents where the first block says")
    count = u16(data, toc + 23)
    # The root's tail at 64, then two more words.
    pos = toc + 64
    pos += 4 + u32(data, pos) + 8
    entries = []
    for _ in range(count):
        kind = u32(data, pos)
        pos += 4 + 4 + 4 + 24 + 36
        name_size = u32(data, pos)
        pos += 4
        units = [u16(data, pos + 2 * i) for i in range(name_size // 2)]
        pos += name_size
        name = "".join(chr(u) for u in units if u not in (0, 3))
        tail = u32(data, pos)
        number, offset, size = read_extent(data, pos + 4, tail)
        pos += 4 + tail
        entries.append(Entry(number, kind, name, offset, size))
    return entries


def stream(data, entry):
    if entry.offset is None:
        return b""
    return data[entry.offset:entry.offset + entry.size]


PROPERTY_SETS_HEAD = (bytes([0x01, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0F, 0x00]) + b"CATProjectFlags" +
                      bytes([0x01, 0x00, 0x00, 0x00, 0x0C, 0x00]) + b"ProjectFlags")


def property_set_entries(block):
    """The entry lengths and the concatenated entry bytes of a property-sets
    stream, or None when the stream does not have that form."""
    if not block.startswith(PROPERTY_SETS_HEAD):
        return None
    pos = len(PROPERTY_SETS_HEAD)
    if len(block) < pos + 8 or struct.unpack_from("<I", block, pos)[0] != 12:
        return None
    count = struct.unpack_from("<I", block, pos + 4)[0]
    pos += 8
    lengths, body = [], b""
    for _ in range(count):
        if pos + 8 > len(block):
            return None
        tag, length = struct.unpack_from("<II", block, pos)
        if tag != 13 or pos + 8 + length > len(block):
            return None
        lengths.append(length)
        body += block[pos + 8:pos + 8 + length]
        pos += 8 + length
    if pos != len(block):
        return None
    return lengths, body


def container_of(entries, index):
    """The feature container stream ("Cont_...") that the property-sets entry
    at index belongs to: the nearest one before it in table order."""
    for j in range(index - 1, -1, -1):
        if entries[j].name.startswith("Cont_"):
            return entries[j].name
    return None


def cmd_list(paths):
    for path in paths:
        data = open(path, "rb").read()
        print("#", path)
        entries = read_toc(data)
        for i, e in enumerate(entries):
            extra = ""
            if e.name == "CATPropertySets":
                found = property_set_entries(stream(data, e))
                extra = "  after %s  entries %s" % (container_of(entries, i), found[0] if found else "?")
            print("%3d %3d kind %d size %6d  %s%s" % (i, e.number, e.kind, e.size, e.name, extra))


def hex_lines(body, indent="    "):
    text = body.hex().upper()
    width = 96
    return "\n".join('%s"%s"' % (indent, text[i:i + width]) for i in range(0, len(text), width))


# The table's blocks that are whole streams or whole property-set entries in a
# CATIA-saved file: row id -> (stream name, container class name or None). The
# container class is the name its "CATStorageProperty" stream carries, which
# comes right before the container's "CATPropertySets" stream.
LOCATORS = {
    "PartProjectEntries": ("Project", None, ".CATPart"),
    "ProductProjectEntries": ("Project", None, ".CATProduct"),
    "PartSpecPropertySets": ("CATPropertySets", "CATPrtCont", ".CATPart"),
    "SeeBodyPropertySets": ("CATPropertySets", "CATSeeBodyCont", ".CATPart"),
    "MaterialPropertySets": ("CATPropertySets", "CATMaterialCont", ".CATPart"),
    "CameraPropertySets": ("CATPropertySets", "CATCameraContainer", ".CATPart"),
    "DrwPropertySets": ("CATPropertySets", "CATDrwCont", ".CATPart"),
    "ProductDrwPropertySets": ("CATPropertySets", "CATDrwCont", ".CATProduct"),
    "ProductCameraPropertySets": ("CATPropertySets", "CATCameraContainer", ".CATProduct"),
    "ProductCamStUpPropertySets": ("CATPropertySets", "CameraStartupContainer", ".CATProduct"),
    "ProductWorkSceneProdPropertySets": ("CATPropertySets", "CATWorkSceneProdContainer", ".CATProduct"),
    "TTRSPropertySets": ("CATPropertySets", "CATTTRSCont", ".CATProduct"),
}

def storage_class(block):
    """The container class a "CATStorageProperty" stream names: the first
    "CATUnicodeString" value, whose length byte comes 7 bytes after that text."""
    at = block.find(b"CATUnicodeString")
    if at < 0 or at + 24 > len(block):
        return None
    length = block[at + 23]
    return block[at + 24:at + 24 + length].decode("latin-1")


# The eight document link records of a part's first material, in their order:
# row id -> (the catalog's identifier in hex, None for the generic locator; the
# file name, None for none; the extension).
MATERIAL_LINKS = [
    ("MaterialLinkMaterialCatalog", None, "Material.feat", "feat"),
    ("MaterialLinkSpecsModelerCatalog", None, "ObjectSpecsModeler.feat", "feat"),
    ("MaterialLinkSpecsModelerDocument", "AC9606A2000001F53769F5C900000001", "ObjectSpecsModeler.feat", "feat"),
    ("MaterialLinkMaterialDocument", "690B9E1600001C2335DD39050004C6F9", "Material.feat", "feat"),
    ("MaterialLinkMaterialExtDocument", "80A9235500001388388C53D800072D45", "MaterialExt.feat", "feat"),
    ("MaterialLinkAnalysisDocument", "80926F310000263D38A3DB44000A0813", "AnalysisMaterial.feat", "feat"),
    ("MaterialLinkDraftDocument", "5F9B5476000000DE35EFA7BF00000001", "DraftCatalog.feat", "feat"),
    ("MaterialLinkUnloadable", None, None, "CATUnloadable"),
]

LINK_HEAD = bytes([0xE0, 0x03, 0x00, 0x00, 0x00, 0x00, 0x22])
TRAILER = 23    # 9F 22 u32 22 u32 23 u32 21 u16 21 00 00 9F
SEPARATOR = 11  # E0 02 00 00 00 00 22 02 00 00 00


def link_entries(block):
    """(start, end, decoded body) of every link entry of a document property
    stream: E0 03 00 00 00 00 22, u32 n and n bytes each preceded by 3B 01."""
    found, pos = [], 0
    while True:
        at = block.find(LINK_HEAD, pos)
        if at < 0 or at + 11 > len(block):
            return found
        n = struct.unpack_from("<I", block, at + 7)[0]
        end = at + 11 + 3 * n
        coded = block[at + 11:end]
        if end <= len(block) and all(coded[i:i + 2] == b"\x3b\x01" for i in range(0, 3 * n, 3)):
            found.append((at, end, bytes(coded[i + 2] for i in range(0, 3 * n, 3))))
            pos = end
        else:
            pos = at + 1


def link_body(identifier, file_name, extension):
    """The decoded body of a catalog link entry."""
    if identifier is None:
        body = bytes([1, 0x6F, 0, 0, 0, 0, 13]) + b"GenericLocate"
    else:
        body = bytes([17, 0x03]) + bytes.fromhex(identifier) + bytes([0, 0, 0, 0, 5]) + b"CATIA"
    name = 2 + len(file_name) if file_name is not None else 0
    body += struct.pack("<I", 15 + len(extension) + name) + bytes([5]) + b"DocId"
    body += struct.pack("<H", 7 + len(extension) + name) + bytes([1, 4]) + b"File"
    body += bytes([len(extension)]) + extension.encode()
    if file_name is not None:
        body += struct.pack("<H", len(file_name)) + file_name.encode()
    return body


def material_link_records(block):
    """(row id, bytes) of the material link records a document property stream
    holds. A record is its entry with the separator before it, framed by parts of
    the trailers around it: the last byte of the trailer before (the first record
    takes that whole trailer) and the trailer after without its last byte (the
    last record takes none, the stream writer closes it)."""
    entries = link_entries(block)
    found = []
    for index, (row_id, identifier, file_name, extension) in enumerate(MATERIAL_LINKS):
        wanted = link_body(identifier, file_name, extension)
        for start, end, body in entries:
            if body != wanted:
                continue
            begin = start - SEPARATOR - (TRAILER if index == 0 else 1)
            finish = end if index == len(MATERIAL_LINKS) - 1 else end + TRAILER - 1
            if begin >= 0 and finish <= len(block) and block[begin] == 0x9F:
                found.append((row_id, block[begin:finish]))
    return found


def located_blocks(path):
    """(row id, bytes, stream description) of every block the file holds."""
    data = open(path, "rb").read()
    entries = read_toc(data)
    found = []
    container_class, container_stream = None, None
    for e in entries:
        block = stream(data, e)
        if e.name == "CATDocumentProperty" and path.endswith(".CATPart"):
            for row_id, record in material_link_records(block):
                found.append((row_id, record, "stream CATDocumentProperty, a link record"))
        if e.name.startswith("Cont_"):
            container_stream, container_block = e.name, block
        if e.name == "CATStorageProperty":
            container_class = storage_class(block)
            if container_class == "CGMGeom" and path.endswith(".CATPart"):
                for row_id, found_block, where in geometry_blocks(container_block):
                    found.append((row_id, found_block, "stream %s (CGMGeom), %s" % (container_stream, where)))
        for row_id, (name, cls, suffix) in LOCATORS.items():
            if not path.endswith(suffix) or e.name != name:
                continue
            if name == "Project":
                found.append((row_id, block, "stream Project"))
            elif cls == container_class:
                entries_found = property_set_entries(block)
                if entries_found is not None:
                    found.append((row_id, entries_found[1],
                                  "stream CATPropertySets of %s (%s), the entry bytes"
                                  % (container_stream, container_class)))
    return found


ROW = re.compile(r"ConstantBlockRow\{Id::(\w+), (\w+), (\w+), (\d+),")


def table_lengths(table_path):
    """(row id, first, last) -> length of the rows of ConstantBlocks.cpp."""
    rows = {}
    for m in ROW.finditer(open(table_path).read()):
        first, last = (18 if v == "kLast" else int(v) for v in (m.group(2), m.group(3)))
        rows[(m.group(1), first, last)] = int(m.group(4))
    return rows


def expected_length(rows, row_id, release):
    for (rid, first, last), length in rows.items():
        if rid == row_id and first <= release <= last:
            return length
    return None


def cmd_rows(release, paths):
    """Prints a hex constant and a table row for each block the files hold whose
    length equals the length of the table's row for the release index."""
    here = os.path.dirname(os.path.abspath(__file__))
    rows = table_lengths(os.path.join(here, "..", "core", "containers", "ConstantBlocks.cpp"))
    taken = {}
    for path in paths:
        sample = os.path.relpath(os.path.abspath(path), SAMPLES) if SAMPLES else os.path.basename(path)
        for row_id, block, where in located_blocks(path):
            if row_id in taken:
                if taken[row_id][0] != block:
                    print("// note: %s differs in %s" % (row_id, sample))
                continue
            length = expected_length(rows, row_id, release)
            if length != len(block):
                print("// skipped: %s at %d is %d bytes in %s, the row has %s"
                      % (row_id, release, len(block), sample, length))
                continue
            taken[row_id] = (block, sample, where)
    for row_id, (block, sample, where) in taken.items():
        name = "k%s%d" % (row_id, release)
        print("// From %s, %s." % (sample, where))
        print("constexpr const char* %s =\n%s;" % (name, hex_lines(block)))
    for row_id, (block, sample, where) in taken.items():
        name = "k%s%d" % (row_id, release)
        print('ConstantBlockRow{Id::%s, %d, %d, %d, %s, false, "%s, %s"},'
              % (row_id, release, release, len(block), name, sample, where.replace(", the entry bytes", "")))


SAMPLES = os.environ.get("CATV5_SAMPLES", "")


def main(argv):
    if len(argv) >= 2 and argv[0] == "list":
        cmd_list(argv[1:])
    elif len(argv) >= 3 and argv[0] == "rows":
        cmd_rows(int(argv[1]), argv[2:])
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
