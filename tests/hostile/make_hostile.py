#!/usr/bin/env python3
"""Writes hand-made hostile movies and Director files that once took seconds to probe, into
OUTPUT/quicktime, OUTPUT/avi and OUTPUT/director (generated at test time, not committed).

  quicktime/small_atoms.mov     16 MB of 8-byte top-level atoms before the movie
  quicktime/descriptions.mov    60,000 sample descriptions, 40,000 chunk-1 entries naming them
  avi/small_chunks.avi          16 MB of 12-byte chunks between the header list and the frames
  director/repeated_list.dir    a key table naming one 1 MiB cast list 16,000 times
  director/palette_lists.dir    the same with a bitmap member that names a palette member
  director/empty_members.dir    200 cast lists of 65,536 slots naming empty member chunks

Run: python3 make_hostile.py OUTPUT
"""
import os
import struct
import sys


def be_atom(kind, payload):
    return struct.pack(">I4s", len(payload) + 8, kind) + payload


def rle_movie(offset_of_frame, frame, descriptions=None, stsc_entries=None):
    """A one-frame 'rle ' movie atom whose frame lies at offset_of_frame."""
    fields = bytearray(86)
    struct.pack_into(">I4s", fields, 0, 86, b"rle ")
    struct.pack_into(">hh", fields, 32, 4, 1)
    struct.pack_into(">hh", fields, 82, 24, -1)
    count = descriptions or 1
    stsd = struct.pack(">II", 0, count) + bytes(fields) * count
    entries = stsc_entries or [(1, 1, 1)]
    stsc = struct.pack(">II", 0, len(entries)) + b"".join(struct.pack(">III", *e) for e in entries)
    stsz = struct.pack(">III", 0, len(frame), 1)
    stco = struct.pack(">II", 0, 1) + struct.pack(">I", offset_of_frame)
    stbl = be_atom(b"stbl", be_atom(b"stsd", stsd) + be_atom(b"stsc", stsc) +
                   be_atom(b"stsz", stsz) + be_atom(b"stco", stco))
    return be_atom(b"moov", be_atom(b"trak", be_atom(b"mdia", be_atom(b"minf", stbl))))


# A 4 x 1 Animation frame: header word 0, one line of four literal pixels.
RLE_FRAME = (struct.pack(">IH", 0, 0) + bytes([1, 4]) + bytes(range(12)) + bytes([0xFF]))


def quicktime(folder):
    pad = be_atom(b"mdat", b"") * (2 << 20)  # 16 MB of 8-byte atoms
    mdat = be_atom(b"mdat", RLE_FRAME)
    head = pad + mdat
    open(os.path.join(folder, "small_atoms.mov"), "wb").write(
        head + rle_movie(len(pad) + 8, RLE_FRAME))
    # Each entry's id differs from the one before, and every entry counts as chunk 1's.
    entries = [(1, 1, 60000 if i % 2 == 0 else 59999) for i in range(40000)]
    mdat = be_atom(b"mdat", RLE_FRAME)
    open(os.path.join(folder, "descriptions.mov"), "wb").write(
        mdat + rle_movie(8, RLE_FRAME, descriptions=60000, stsc_entries=entries))


def avi(folder):
    width, height = 4, 1
    avih = bytearray(56)
    struct.pack_into("<I", avih, 16, 1)
    struct.pack_into("<II", avih, 32, width, height)
    strh = bytearray(56)
    strh[0:8] = b"vidsDIB "
    strl = b"strl" + b"strh" + struct.pack("<I", 56) + bytes(strh)
    hdrl = b"hdrl" + b"avih" + struct.pack("<I", 56) + bytes(avih) + b"LIST" + \
        struct.pack("<I", len(strl)) + strl
    junk = (b"JUNK" + struct.pack("<I", 4) + b"\0" * 4) * ((16 << 20) // 12 + 1)
    frame = bytes(range(12))
    movi = b"movi" + b"00db" + struct.pack("<I", len(frame)) + frame
    idx1 = b"00db" + struct.pack("<III", 0x10, 4, len(frame))
    body = (b"AVI " + b"LIST" + struct.pack("<I", len(hdrl)) + hdrl + junk + b"LIST" +
            struct.pack("<I", len(movi)) + movi + b"idx1" + struct.pack("<I", len(idx1)) + idx1)
    open(os.path.join(folder, "small_chunks.avi"), "wb").write(
        b"RIFF" + struct.pack("<I", len(body)) + body)


def rifx(sections, keys):
    """A big-endian movie: sections is a list of (tag, data) from section 5 on, placed after the
    container's own chunks, or (tag, data, same_as) to reuse the chunk of an earlier section."""
    chunk = lambda tag, data: struct.pack(">4sI", tag, len(data)) + data
    sord = chunk(b"Sord", bytes(20) + struct.pack(">H", 1))
    key_data = struct.pack(">III", 12, 12, len(keys)) + b"".join(
        struct.pack(">II4s", *k) for k in keys)
    count = 5 + len(sections)
    map_length = 24 + 20 * count
    # Layout: header (12) imap (8 + 24) mmap KEY* Sord, then the sections.
    imap_at, mmap_at = 12, 12 + 8 + 24
    key_at = mmap_at + 8 + map_length
    sord_at = key_at + 8 + len(key_data)
    at = sord_at + len(sord)
    offsets, body = [], b""
    for s in sections:
        if len(s) == 3:
            offsets.append(offsets[s[2] - 5])
            continue
        offsets.append(at + len(body))
        body += chunk(s[0], s[1])
    entries = [(b"RIFX", 0, 0), (b"imap", 24, imap_at), (b"mmap", map_length, mmap_at),
               (b"KEY*", len(key_data), key_at), (b"Sord", len(sord) - 8, sord_at)]
    entries += [(s[0], len(s[1]) if len(s) == 2 else len(sections[s[2] - 5][1]), o)
                for s, o in zip(sections, offsets)]
    map_data = struct.pack(">IIIIII", 24, 20, count, count, 0, 0) + b"".join(
        struct.pack(">4sIIII", t, l, o, 0, 0) for t, l, o in entries)
    imap = chunk(b"imap", struct.pack(">II", 1, mmap_at) + bytes(16))
    content = b"MV93" + imap + chunk(b"mmap", map_data) + chunk(b"KEY*", key_data) + sord + body
    return b"RIFX" + struct.pack(">I", len(content)) + content


def bitmap_member(palette_id):
    # The newer layout: format 1, info length 0, a bitmap part with rectangle and palette.
    part = struct.pack(">HhhhhIIIBBhh", 0, 0, 0, 1, 1, 0, 0, 0, 0, 8, 0, palette_id)
    return struct.pack(">II", 1, 0) + bytes(4) + part


def repeated_lists(slot0, extra, count=16000):
    """Sections 5 to 4 + count are cast lists sharing one 1 MiB chunk whose slot 0 names
    section 5 + count (the other slots are empty); the key table names section 5 count times."""
    mib = 1 << 20
    first = [(b"CAS*", struct.pack(">I", slot0) + bytes(mib - 4))]
    sections = first + [(b"CAS*", b"", 5)] * (count - 1) + extra
    return sections, [(5, 1024, b"CAS*")] * count


def director(folder):
    # Slot 0 names an empty member: the cast list is read once per key entry.
    sections, keys = repeated_lists(16005, [(b"CASt", b"")])
    open(os.path.join(folder, "repeated_list.dir"), "wb").write(rifx(sections, keys))
    # Slot 0 names a bitmap member (its BITD section 16006) of palette 2: the palette pass
    # looks up every slot of every named cast list.
    sections, keys = repeated_lists(16005, [(b"CASt", bitmap_member(2)), (b"BITD", b"\x00")])
    keys.append((16006, 16005, b"BITD"))
    open(os.path.join(folder, "palette_lists.dir"), "wb").write(rifx(sections, keys))
    # 200 cast lists (sections 5 to 204, one chunk) of 65,536 slots naming the empty member 205.
    slots = struct.pack(">I", 205) * 65536
    sections = [(b"CAS*", slots)] + [(b"CAS*", b"", 5)] * 199 + [(b"CASt", b"")]
    keys = [(5 + i, 1024 + i, b"CAS*") for i in range(200)]
    open(os.path.join(folder, "empty_members.dir"), "wb").write(rifx(sections, keys))


# A TIFF found by the show fuzzer: BitsPerSample counts 4,294,967,295 samples whose values all
# read as the first one, so comparing them one by one took seconds before the count was bounded.
HUGE_SAMPLE_COUNT_TIFF = bytes.fromhex(
    "49492a007a000000828282828283828282828283352828282828272735282828283528a0a0c8"
    "a0a0a335a0a0a0a0a0a3828282828283828282828283352828282828273528282828282735a0"
    "a0a0a0a0a335a0a0a0a0a0a38282828282838282828282832528282828282735282828282827"
    "35a0a0a0a0a0a300090000010300010000003600000001010300010000001100000002010300"
    "01ffffffff000000030103000100000002000000060103000100000001000000110104000100"
    "00000800000016010300010000001100000017010400010000007121f40c24f30d5000000062"
    "001e3fc02348b72851ae0000001c0103000100008ff800000000000000")


def tiff(folder):
    open(os.path.join(folder, "huge_sample_count.tif"), "wb").write(HUGE_SAMPLE_COUNT_TIFF)


out = sys.argv[1]
for name, make in [("quicktime", quicktime), ("avi", avi), ("director", director),
                   ("tiff", tiff)]:
    os.makedirs(os.path.join(out, name), exist_ok=True)
    make(os.path.join(out, name))
