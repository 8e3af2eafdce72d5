#!/usr/bin/env python3
"""Compares marlin with a reference build of it, byte for byte.

Each input is a small book in the form the fuzz target reads (one byte of
options, then the root page, the second page and a header, split at the
separator line "%%%%"). Taken are the seeds of fuzz/corpus/marlin and
marlin_defines as they are, and ROUNDS more books spliced from pieces of
them, with carriage returns, link markers, comments and unknown tags strewn
in. Every book is converted by both programs in folders of their own; the
IPF file, the standard output (the converter's source line numbers masked)
and the exit code must be the same. Guards changes that must not change any
output. Stops at the first difference and leaves its folders for a look.

usage: bench/marlin_compare.py NEW_MARLIN REF_MARLIN [ROUNDS [SEED]]
"""
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

SEPARATOR = b"\n%%%%\n"
NAMES = ["index.htm", "b.htm", "defs.h"]
LINE = re.compile(rb"marlin line [0-9]+")

# Pieces strewn into spliced books: the places where a fast path could part
# from the specified one.
NOISE = [b"\r\n", b"\r", b"@#!LINK1@#!", b"@#!LINK2@#!", b"<!-- x -->", b"<FONT>",
         b"</FONT>", b"<A HREF=\"b.htm\">", b"</A>", b"<A AUTO=b.htm>", b"&amp;",
         b"&lt;", b"&x;", b"&", b";", b"<P>", b"<PRE>", b"</PRE>", b"  ", b"\t",
         b"<TITLE> T&amp;: </TITLE>", b"<IFDEF X>", b"</IFDEF>", b"<UL><LI>",
         b"</UL>", b"<DL><DT>", b"<DD>", b"</DL>", b"<IMG SRC=p.gif>", b":", b".",
         b"<BR>", b"<HTML GROUP=3 RESID=77 WIDTH=50% XPOS=1 HIDDEN=1>",
         b"<A HREF=\"http://x.org/a\">", b"<", b">", b"< x", b"<B>", b"</B>",
         b"a" * 60 + b" ", b"#define X \"v&amp;\"\n", b"#define L <B>\n"]


def split(data):
    parts = data[1:].split(SEPARATOR, 2)
    return data[0] if data else 0, parts


def options(byte):
    v = byte & 7
    args = ["-v%d" % v if v <= 4 else "-v"]
    if byte & 0x08:
        args.append("-r")
    if byte & 0x10:
        args.append("-s")
    if not byte & 0x20:
        args.append("-idefs.h")
    return args + ["index.htm"]


def splice(rng, books):
    byte = rng.randrange(256)
    parts = []
    for i in range(3):
        text = b""
        for _ in range(rng.randrange(1, 5)):
            src = rng.choice(books)[1]
            if i < len(src) and src[i]:
                a = rng.randrange(len(src[i]))
                text += src[i][a:a + rng.randrange(1, 400)]
            if rng.random() < 0.7:
                text += rng.choice(NOISE)
        parts.append(text)
    return byte, parts


def run(marlin, folder, byte, parts):
    os.makedirs(folder)
    for name, text in zip(NAMES, parts):
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text)
    p = subprocess.run([marlin] + options(byte), cwd=folder, stdout=subprocess.PIPE,
                       stderr=subprocess.STDOUT, timeout=60,
                       env=dict(os.environ, LC_ALL="C"))
    ipf = os.path.join(folder, "index.ipf")
    out = open(ipf, "rb").read() if os.path.exists(ipf) else None
    return p.returncode, LINE.sub(b"marlin line N", p.stdout), out


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    new, ref = (os.path.abspath(a) for a in sys.argv[1:3])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 300
    rng = random.Random(int(sys.argv[4]) if len(sys.argv) > 4 else 1)
    top = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    books = []
    for corpus in ("marlin", "marlin_defines"):
        folder = os.path.join(top, "fuzz", "corpus", corpus)
        for name in sorted(os.listdir(folder)):
            data = open(os.path.join(folder, name), "rb").read()
            if data:
                books.append(split(data))
    work = tempfile.mkdtemp(prefix="marlin_compare.")
    cases = books + [splice(rng, books) for _ in range(rounds)]
    for i, (byte, parts) in enumerate(cases):
        a = run(new, os.path.join(work, "%d-new" % i), byte, parts)
        b = run(ref, os.path.join(work, "%d-ref" % i), byte, parts)
        if a != b:
            what = ["exit code", "standard output", "IPF file"]
            differs = [w for w, x, y in zip(what, a, b) if x != y]
            sys.exit("book %d differs (%s): see %s/%d-new and -ref"
                     % (i, ", ".join(differs), work, i))
        shutil.rmtree(os.path.join(work, "%d-new" % i))
        shutil.rmtree(os.path.join(work, "%d-ref" % i))
    shutil.rmtree(work)
    print("marlin: %d books, the same bytes as %s" % (len(cases), ref))


if __name__ == "__main__":
    main()
