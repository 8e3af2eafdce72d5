#!/usr/bin/env python3
"""Writes one source file of an input shape whose cost once grew faster
than its size, for the doubling ratios of bench/quillet_bench.py.

usage: bench/quillet_shapes.py SHAPE OUTDIR N

Shapes:
  names  N documented functions and one comment whose one line names all
         of them (N automatic links in one line)
  chain  a chain of N classes, each derived from the one before and each
         overriding the same documented method (every page lists all the
         overrides above and below it)
  depth  a category path N levels deep with a documented function in it
         (every category shows the path of links above it)
"""
import os
import sys


def names(n):
    out = []
    for i in range(n):
        out.append('/*\n *@@ fn%d:\n *      Function %d.\n */\n\nvoid fn%d(HWND hwnd)\n{\n}\n\n' % (i, i, i))
    line = ' '.join('fn%d(HWND)' % i for i in range(n))
    out.append('/*\n *@@ Overview:\n *      %s\n */\n\nvoid Overview(void)\n{\n}\n' % line)
    return 'names.c', ''.join(out)


def chain(n):
    out = []
    for i in range(n):
        base = ' : public C%d' % (i - 1) if i else ''
        out.append('/*\n *@@ C%d:\n *      Class %d.\n */\n\nclass C%d%s\n{\npublic:\n'
                   '    /*\n     *@@ Paint:\n     *      Paints level %d.\n     */\n\n'
                   '    virtual void Paint(HPS hps)\n    {\n    }\n};\n\n' % (i, i, i, base, i))
    return 'chain.cpp', ''.join(out)


def depth(n):
    path = '\\'.join('Level%d' % i for i in range(n))
    text = ('/*\n *@@category: %s\n *      The deepest level.\n */\n\n'
            '/*\n *@@ Deep:\n *      A function at the bottom.\n */\n\nvoid Deep(void)\n{\n}\n' % path)
    return 'depth.c', text


def main(argv):
    if len(argv) != 4 or argv[1] not in ('names', 'chain', 'depth'):
        sys.stderr.write('usage: quillet_shapes.py names|chain|depth OUTDIR N\n')
        return 2
    name, text = {'names': names, 'chain': chain, 'depth': depth}[argv[1]](int(argv[3]))
    os.makedirs(argv[2], exist_ok=True)
    with open(os.path.join(argv[2], name), 'w') as f:
        f.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
