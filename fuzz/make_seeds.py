#!/usr/bin/env python3
"""Writes seed inputs for the fuzz targets from the end-to-end cases and the
example project, in the input formats of the targets (see each
fuzz/<name>_fuzz.cpp), into OUT/<name>/. The committed corpus under
fuzz/corpus is these seeds minimized by libFuzzer's merge (see README).

usage: fuzz/make_seeds.py OUT
"""
import os
import re
import shlex
import sys

SEP = b"\n%%%%\n"
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def files_under(path, exts):
    found = []
    for folder, _, names in os.walk(path):
        for name in sorted(names):
            if os.path.splitext(name)[1].lower() in exts:
                found.append(os.path.join(folder, name))
    return sorted(found)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def case_dirs(program):
    base = os.path.join(ROOT, "tests", program)
    return [os.path.join(base, d) for d in sorted(os.listdir(base))
            if os.path.isdir(os.path.join(base, d))]


def cmd_of(case):
    path = os.path.join(case, "cmd")
    return read(path).decode("latin-1") if os.path.exists(path) else ""


class Writer:
    def __init__(self, out):
        self.out = out
        self.count = {}

    def add(self, target, data):
        folder = os.path.join(self.out, target)
        os.makedirs(folder, exist_ok=True)
        n = self.count.get(target, 0)
        self.count[target] = n + 1
        with open(os.path.join(folder, "seed%04d" % n), "wb") as f:
            f.write(data)


def quillet_options(cmd):
    b = 0
    if "-H" in cmd:
        b |= 0x01
    if "-R" in cmd:
        b |= 0x02
    m = re.search(r"-v(\d)", cmd)
    b |= (int(m.group(1)) if m else 1) << 2
    if "-C" in cmd:
        b |= 0x20
    return b


def quillet_options2(cmd):
    return (0x01 if re.search(r"-\w*W", cmd) else 0) | (0x02 if re.search(r"-\w*E", cmd) else 0)


def pieces(text, limit):
    """The text cut before its block comments into pieces of at most limit
    bytes, each of whole comments with what follows them where they fit."""
    blocks = re.split(rb"(?=\n/\*)", text)
    out, cur = [], b""
    for b in blocks:
        if cur and len(cur) + len(b) > limit:
            out.append(cur)
            cur = b""
        cur += b[:limit]
    if cur:
        out.append(cur)
    return out


# The whole-program targets run with inputs of at most this many bytes.
MAX_LEN = 1024


def quillet_seeds(w):
    sets = []
    for case in case_dirs("quillet") + case_dirs("chain"):
        inp = os.path.join(case, "input")
        if os.path.isdir(inp):
            sets.append((files_under(inp, {".c", ".cpp", ".h", ".hpp"}), cmd_of(case)))
    sets.append((files_under(os.path.join(ROOT, "examples", "project"), {".c", ".cpp", ".h"}),
                 "-H -iinclude"))
    for sources, cmd in sets:
        if not sources:
            continue
        headers = [s for s in sources if s.endswith((".h", ".hpp"))]
        mains = [s for s in sources if s not in headers] or sources
        for i, src in enumerate(mains):
            b = quillet_options(cmd)
            # A header named by the file comment is given as the second file.
            second = b""
            if headers:
                second = SEP + pieces(read(headers[i % len(headers)]), 300)[0]
                b |= 0x80 if "-i" in cmd else 0
            else:
                b |= 0x40
            for n, piece in enumerate(pieces(read(src), MAX_LEN - 1 - len(second))):
                w.add("quillet", bytes([b | (0x20 if n % 2 else 0), quillet_options2(cmd)])
                      + piece + second)


def marlin_options(cmd):
    b = 1
    m = re.search(r"-v(\d)?", cmd)
    if m:
        b = int(m.group(1)) if m.group(1) else 5
    if "-r" in cmd:
        b |= 0x08
    if "-s" in cmd:
        b |= 0x10
    return b


def marlin_seeds(w):
    for case in case_dirs("marlin") + case_dirs("chain"):
        inp = os.path.join(case, "input")
        if not os.path.isdir(inp):
            continue
        pages = files_under(inp, {".htm", ".html"})
        headers = files_under(inp, {".h"})
        if not pages:
            continue
        root = [p for p in pages if os.path.basename(p).startswith("index")] or pages[:1]
        others = [p for p in pages if p not in root] or [None]
        b = marlin_options(cmd_of(case))
        for other in others[:3]:
            data = read(root[0]) + SEP + (read(other) if other else b"")
            if headers:
                data += SEP + read(headers[0])
            else:
                b |= 0x20
            b2 = 0x01 if re.search(r"-\w*d", cmd_of(case)) else 0
            w.add("marlin", (bytes([b, b2]) + data)[:MAX_LEN])
    pages = files_under(os.path.join(ROOT, "examples", "replace"), {".html"})
    for page in pages:
        w.add("marlin", (bytes([0x21, 0]) + read(page))[:MAX_LEN])
    # The define texts and the tag texts of every page and header.
    headers = files_under(os.path.join(ROOT, "tests", "marlin"), {".h"})
    headers.append(os.path.join(ROOT, "examples", "marlin", "entities.h"))
    for h in headers:
        for stmt in re.findall(rb"#define([^\n]*\n?)", read(h)):
            w.add("marlin_defines", stmt)
    all_pages = files_under(os.path.join(ROOT, "tests"), {".htm", ".html"})
    seen = set()
    for page in all_pages:
        for tag in re.findall(rb"<[A-Za-z]+\s[^>]*>?", read(page)):
            for attr in re.findall(rb"\s([A-Za-z]+)=", tag):
                key = (attr.lower(), tag)
                if key not in seen:
                    seen.add(key)
                    w.add("attributes", attr + SEP + tag)


def fettle_seeds(w):
    for case in case_dirs("fettle"):
        inp = os.path.join(case, "input")
        texts = files_under(inp, {".txt", ".dat", ".html", ".htm", ""}) if os.path.isdir(inp) else []
        for line in cmd_of(case).splitlines():
            if not line.startswith("fettle") or line.startswith("#"):
                continue
            try:
                words = shlex.split(line.split(";")[0])[1:]
            except ValueError:
                continue
            opts = [x for x in words if x.startswith("-")]
            plain = [x for x in words if not x.startswith("-")]
            if len(plain) < 3 or not plain[1]:
                continue
            b = (1 if any("q" in o for o in opts) else 0) | (2 if any("t" in o for o in opts) else 0)
            for t in texts[:2]:
                w.add("fettle", bytes([b]) + plain[1].encode("latin-1") + SEP
                      + plain[2].encode("latin-1") + SEP + read(t))


def strings_seeds(w):
    text = b"a<b<c &amp; one two  three\r\n\tfour (five) six-seven, eight.\n"
    w.add("strings", bytes([0]) + b"<" + SEP + b"&lt;" + SEP + text)
    w.add("strings", bytes([0]) + b"a" + SEP + b"aa" + SEP + b"aaa")
    w.add("strings", bytes([1]) + b"<" + SEP + b"&lt;" + SEP + text)
    w.add("strings", bytes([1]) + b"abc" + SEP + b"" + SEP + b"abc")
    w.add("strings", bytes([2]) + b"\r\n  int   x ;\n")
    w.add("strings", bytes([2]) + text)
    w.add("strings", bytes([3, 1]) + b"alpha beta gamma")
    w.add("strings", bytes([3, 0x13]) + b" " + SEP + b" :" + SEP + b"int main: one two")
    w.add("strings", bytes([3, 4]) + text)
    w.add("strings", bytes([4]) + b"the quick brown fox jumps over the lazy dog")
    w.add("strings", bytes([4]) + bytes(range(64, 0, -1)))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    w = Writer(sys.argv[1])
    quillet_seeds(w)
    marlin_seeds(w)
    fettle_seeds(w)
    strings_seeds(w)
    for target, n in sorted(w.count.items()):
        print("%-15s %d seeds" % (target, n))


if __name__ == "__main__":
    main()
