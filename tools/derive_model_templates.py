"""Derive default-plane records of core/containers/ConstantBlocks.cpp in the
layout of the level they are written at, from the records of a saved release.

Level 12 (release index 0), from the V5R19 records (kModelTemplate9): below
level 13 the counts that open a point on an edge (type 14) and a parameter map
(type 192) are 32-bit words, where the V5R19 records hold masked integers. Each
such count becomes a word (three bytes more) and the record's length word grows
with it.

Level 24 (release index 12), from the V5R21 records (kModelTemplate11): the
stream's option word there has the bit that gives edge lines (code 24) a
one-byte kind, read as the byte shifted right by two, where the V5R21 records
hold a 16-bit kind. Each kind becomes the byte (kind << 2) | 1, as the writer's
own edge lines write kind 0 (0x01), and the record's length byte shrinks by one.

Every other byte is kept. Usage:
  python3 tools/derive_model_templates.py [ConstantBlocks.cpp]
prints each derived constant and the offsets of the software level (u16) in the
three plane bodies (the type-500 records) of the derived block.
"""
import re
import sys

WORD_COUNT_TYPES = (14, 192)
RECORD_HEAD = 9   # marker E5, two frame bytes, u16 type, u32 length
TAG_BYTES = 4


def template(source, name):
    m = re.search(r'constexpr const char\* ' + name + r' =\s*((?:"[0-9A-F]*"\s*)+);', source)
    return bytes.fromhex("".join(re.findall(r'"([0-9A-F]*)"', m.group(1))))


def read_masked(data, at):
    # Every masked value of these records is a one-byte one (0x80 | value).
    b = data[at]
    assert b & 0x80, "a masked value of more than one byte"
    return b & 0x7F, 1


def derive_level12(data):
    out = bytearray()
    levels = []
    at = 0
    while at < len(data):
        kind = int.from_bytes(data[at + 3:at + 5], "little")
        length = int.from_bytes(data[at + 5:at + 9], "little")
        body = data[at + RECORD_HEAD + TAG_BYTES:at + RECORD_HEAD + TAG_BYTES + length]
        head = bytearray(data[at:at + RECORD_HEAD + TAG_BYTES])
        if kind in WORD_COUNT_TYPES:
            children, used = read_masked(body, 0)
            pos = used
            for _ in range(children):
                pos += read_masked(body, pos)[1]
            count, used = read_masked(body, pos)
            body = body[:pos] + count.to_bytes(4, "little") + body[pos + used:]
            head[5:9] = len(body).to_bytes(4, "little")
        if kind == 500:
            levels.append(len(out) + RECORD_HEAD + TAG_BYTES + len(body) - 2)
        out += head + body
        at += RECORD_HEAD + TAG_BYTES + length
    assert at == len(data)
    return bytes(out), levels


def compact_length(lead):
    # Bytes of a compact integer by its lead byte.
    return {4: 2, 8: 3, 12: 4, 16: 5}.get(lead & ~2, 1)


EDGE_LINE_CODE = 24
PLANE_LEVEL_CODE = 91  # the type-500 record, the software level its last two bytes


def derive_level24(data):
    out = bytearray()
    levels = []
    at = 0
    while at < len(data):
        first, flags, code, length = data[at:at + 4]
        assert not 165 <= first <= 170  # every record here has a one-byte length
        pos = at + 4
        pos += compact_length(data[pos])  # the tag difference
        if flags & 0x2B == 0x0B:
            pos += 2
        head = bytearray(data[at:pos])
        body = data[pos:pos + length]
        if code == EDGE_LINE_CODE:
            child = compact_length(body[0])
            kind = int.from_bytes(body[child:child + 2], "little")
            assert kind < 32
            body = body[:child] + bytes([(kind << 2) | 1]) + body[child + 2:]
            head[3] = len(body)
        if code == PLANE_LEVEL_CODE:
            levels.append(len(out) + len(head) + len(body) - 2)
        out += head + body
        at = pos + length
    assert at == len(data)
    return bytes(out), levels


def emit(name, derived, levels):
    text = derived.hex().upper()
    lines = ['    "%s"' % text[i:i + 96] for i in range(0, len(text), 96)]
    print("// %d bytes; software level at %s" % (len(derived), levels))
    print("constexpr const char* %s =\n" % name + "\n".join(lines) + ";")


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "core/containers/ConstantBlocks.cpp"
    source = open(path).read()
    emit("kModelTemplate9Level12", *derive_level12(template(source, "kModelTemplate9")))
    emit("kModelTemplate11Level24", *derive_level24(template(source, "kModelTemplate11")))


if __name__ == "__main__":
    main()
