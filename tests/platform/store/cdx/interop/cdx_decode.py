#!/usr/bin/python3
"""Reads a compound index file from the format description alone and checks
it: tag list, every level's sibling links, key order, and the keys of each
tag against the values expected (JSON: {"TAG": {"kind": "C|N|D|I", "desc": bool,
"entries": [[value, recno], ...]}}). Prints "ok" or what is wrong; exit 1 on faults."""
import json
import struct
import sys

PAGE = 512
NONE = 0xFFFFFFFF


def u16(b, o):
    return struct.unpack_from("<H", b, o)[0]


def u32(b, o):
    return struct.unpack_from("<I", b, o)[0]


def be32(b, o):
    return struct.unpack_from(">I", b, o)[0]


class Fault(Exception):
    pass


def node(data, off, keylen, fill):
    if off % PAGE or off + PAGE > len(data):
        raise Fault("node %d outside the file" % off)
    p = data[off:off + PAGE]
    attr, count, left, right = struct.unpack_from("<HHII", p, 0)
    entries = []
    if attr & 2:
        recmask = u32(p, 14)
        dupmask, trlmask = p[18], p[19]
        recbits, dupbits, _trlbits, nbytes = p[20], p[21], p[22], p[23]
        pos = PAGE
        prev = b""
        for i in range(count):
            raw = int.from_bytes(p[24 + i * nbytes:24 + (i + 1) * nbytes], "little")
            rec = raw & recmask
            dup = (raw >> recbits) & dupmask
            trl = (raw >> (recbits + dupbits)) & trlmask
            if i == 0:
                dup = 0
            take = keylen - dup - trl
            if take < 0:
                raise Fault("counts beyond the key in node %d" % off)
            pos -= take
            key = prev[:dup] + p[pos:pos + take] + bytes([fill]) * trl
            entries.append((key, rec, None))
            prev = key
        if pos < 24 + count * nbytes:
            raise Fault("keys run into the entries in node %d" % off)
        free = u16(p, 12)
        if free != pos - (24 + count * nbytes):
            raise Fault("free byte count wrong in node %d" % off)
    else:
        for i in range(count):
            o = 12 + i * (keylen + 8)
            entries.append((p[o:o + keylen], be32(p, o + keylen), be32(p, o + keylen + 4)))
    return attr, left, right, entries


def walk_tree(data, root, keylen, fill, desc):
    """All leaf entries in order, after checking every level."""
    level = [root]
    while True:
        nodes = [node(data, o, keylen, fill) for o in level]
        for i, (attr, left, right, _e) in enumerate(nodes):
            want_left = level[i - 1] if i else NONE
            want_right = level[i + 1] if i + 1 < len(level) else NONE
            if left != want_left or right != want_right:
                raise Fault("sibling links wrong at node %d" % level[i])
        leaf = nodes[0][0] & 2
        if any((n[0] & 2) != leaf for n in nodes):
            raise Fault("leaves at different depths")
        if leaf:
            out = [(k, r) for n in nodes for (k, r, _c) in n[3]]
            for a, b in zip(out, out[1:]):
                ok = (a <= b) if not desc else (a >= b)
                if not ok:
                    raise Fault("keys out of order: %r %r" % (a, b))
            return out
        below = []
        for attr, _l, _r, entries in nodes:
            for key, rec, child in entries:
                last = node(data, child, keylen, fill)[3]
                if not last or (last[-1][0], last[-1][1]) != (key, rec):
                    raise Fault("interior key is not the child's last at %d" % child)
                below.append(child)
        level = below


def tag_header(data, off):
    h = data[off:off + 1024]
    root, _free, _ver, keylen = struct.unpack_from("<IIIH", h, 0)
    opts = h[14]
    desc = u16(h, 502) != 0
    forpos, forlen, keypos, keylenx = u16(h, 504), u16(h, 506), u16(h, 508), u16(h, 510)
    pool = h[512:]
    key = pool[keypos:keypos + keylenx].split(b"\0")[0]
    fexp = pool[forpos:forpos + forlen].split(b"\0")[0]
    return root, keylen, opts, desc, key, fexp


def value(key, kind):
    if kind == "C":
        return key.decode("cp1250").rstrip(" ")
    if kind == "I":
        return be32(key, 0) - 0x80000000
    b = bytearray(key)
    if b[0] & 0x80:
        b[0] &= 0x7F
    else:
        b = bytearray(x ^ 0xFF for x in b)
    return struct.unpack(">d", bytes(b))[0]


def main():
    data = open(sys.argv[1], "rb").read()
    want = json.load(open(sys.argv[2]))
    root, keylen, _o, _d, _k, _f = tag_header(data, 0)
    if keylen != 10:
        raise Fault("tag of tags key length %d" % keylen)
    toc = walk_tree(data, root, 10, 0x20, False)
    names = {k.rstrip(b" \0").decode("cp1250"): r for k, r in toc}
    order = [n for n, _ in sorted(names.items(), key=lambda x: x[1])]
    print("tags " + " ".join(order))
    for name, want_tag in want.items():
        if name not in names:
            raise Fault("tag %s missing" % name)
        root, keylen, opts, desc, _k, fexp = tag_header(data, names[name])
        if desc != want_tag["desc"]:
            raise Fault("tag %s descending flag" % name)
        if bool(opts & 0x08) != bool(fexp):
            raise Fault("tag %s FOR bit" % name)
        fill = 0x20 if want_tag["kind"] == "C" else 0
        got = [[value(k, want_tag["kind"]), r] for k, r in walk_tree(data, root, keylen, fill, desc)]
        if got != want_tag["entries"]:
            raise Fault("tag %s: %d entries, %d expected, first difference at %s" % (
                name, len(got), len(want_tag["entries"]),
                next((i for i, (a, b) in enumerate(zip(got, want_tag["entries"])) if a != b), None)))
    print("ok")


try:
    main()
except Fault as e:
    print("fault: %s" % e)
    sys.exit(1)
