"""Constant blocks of the geometry container ("CGMGeom") of a CATIA-saved part.

Used by extract_constant_blocks.py. The stream is walked as the reader's
geometry record table reads it: platform byte, the attribute end, the release
tag (twice from V5R20), the bytes after the tags up to the record count, the
record-area header, the records and the global block. The blocks located:

  ReleaseTag     the release tag text
  TagTail        the bytes after the tag(s), whose length the CGM level fixes
  ModelTemplate  the records of the three default planes (the first 99 records)
                 and, derived from them, the same records whose bodies carry no
                 box entry, as in a part whose planes were never used
  Trailer        the bytes after the global block's first two fields, when the
                 stream ends there (a part without attribute section)
"""
import struct

# Release texts of the CGM levels 12 (V5R10) to 30 (V5R28), searched from the
# highest level down as the reader does.
LEVEL_TEXTS = {12 + i: "V5R%d" % (10 + i) for i in range(10)}
LEVEL_TEXTS.update({22: "2009Fall", 23: "2011Spring", 24: "2011Fall", 25: "2012Spring", 26: "2013Fall",
                    27: "2014Fall", 28: "2015Fall", 29: "2016Fall", 30: "2017Fall"})

# Objects of the three default planes, the first records of every part.
DEFAULT_PLANE_OBJECTS = 99
BODY_TYPE_CODE = 91    # stored code of a body record from level 22 on
BODY_ENTRY_BYTES = 24  # six 32-bit floats


def level_of(tag):
    text = tag.split(b"\0")[0].decode("latin-1")
    for level in sorted(LEVEL_TEXTS, reverse=True):
        if LEVEL_TEXTS[level] in text:
            return level
    return 0


def tail_length(level):
    """Bytes between the tag(s) and the record count (the reader's header step)."""
    if level < 20:
        return 0
    if level < 24:
        return 2
    if level == 24:
        return 4
    return 5 + (8 if level >= 27 else 0) + (10 if level >= 28 else 0)


def masked(data, pos):
    b = data[pos]
    if b & 0x87 == 0:
        value, at = 0, pos + 1
        for i, bit in enumerate((8, 16, 32, 64)):
            if b & bit:
                value |= data[at] << (8 * i)
                at += 1
        return value, at
    if b == 0x0B:
        return data[pos + 1], pos + 2
    return b & 0x7F, pos + 1


def compact_length(data, pos):
    lead = data[pos] & ~2
    return {4: 2, 8: 3, 12: 4, 16: 5}.get(lead, 1)


def records(data, level, start, count):
    """(start, header length, code, size) of the first count records."""
    out, pos = [], start
    for _ in range(count):
        if level < 22:
            code = struct.unpack_from("<H", data, pos + 3)[0]
            size = struct.unpack_from("<I", data, pos + 5)[0]
            head = 13
        else:
            code = data[pos + 2]
            if 165 <= data[pos] <= 170:
                size, head = struct.unpack_from("<I", data, pos + 3)[0], 7
            else:
                size, head = data[pos + 3], 4
            head += 4 if level == 22 else compact_length(data, pos + head)
        if data[pos + 1] & 0x2B == 0x0B:
            head += 2
        out.append((pos, head, code, size))
        pos += head + size
    return out


def without_body_boxes(data, level, plane_records):
    """The default-plane records with every body's box entries removed (the
    entry count set to 0, the size reduced), or None when a body record is not
    of the level-22 form with a one-byte size."""
    if level != 22:
        return None
    out = b""
    for pos, head, code, size in plane_records:
        record = data[pos:pos + head + size]
        if code != BODY_TYPE_CODE:
            out += record
            continue
        if 165 <= record[0] <= 170:
            return None
        body = record[head:]
        references, at = masked(body, 0)
        for _ in range(references):
            _, at = masked(body, at)
        at += compact_length(body, at)
        entries = body[at]
        kept = body[:at] + b"\0" + body[at + 1 + BODY_ENTRY_BYTES * entries:]
        out += record[:3] + bytes([len(kept)]) + record[4:head] + kept
    return out


def geometry_blocks(data):
    """(row id, bytes, where) of the geometry container's blocks."""
    found = []
    if len(data) < 9:
        return found
    n = struct.unpack_from("<I", data, 5)[0]
    tag = data[9:9 + n]
    level = level_of(tag)
    found.append(("ReleaseTag", tag, "the release tag"))
    pos = 9 + n
    if level >= 22:
        if struct.unpack_from("<I", data, pos)[0] != n or data[pos + 4:pos + 4 + n] != tag:
            return found
        pos += 4 + n
    tail = tail_length(level)
    found.append(("TagTail", data[pos:pos + tail], "the bytes after the release tags"))
    pos += tail
    if level >= 25:
        pos += 4
    count, pos = masked(data, pos)
    if level >= 14:
        if level >= 25:
            pos += 1
        ids, pos = masked(data, pos)
        for _ in range(ids):
            _, pos = masked(data, pos)
        if level >= 29:
            pos += 1
    pos += 2 + 3 + (2 if level < 22 else 0)
    global_length, area_length = struct.unpack_from("<II", data, pos)
    start = pos + 8
    planes = records(data, level, start, min(count, DEFAULT_PLANE_OBJECTS))
    if len(planes) == DEFAULT_PLANE_OBJECTS:
        last = planes[-1]
        found.append(("ModelTemplate", data[start:last[0] + last[1] + last[3]], "the default-plane records"))
        derived = without_body_boxes(data, level, planes)
        if derived is not None:
            found.append(("ModelTemplate", derived,
                          "the default-plane records, derived: their bodies without box entries"))
    block = start + area_length
    if block < len(data) and data[block] == 0x80:
        _, after = masked(data, block + 1)
        found.append(("Trailer", data[after:], "the bytes after the global block's first two fields"))
    return found
