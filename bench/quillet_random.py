#!/usr/bin/env python3
"""Writes a small random project that exercises quillet's odd corners, for
the output comparison of bench/quillet_compare.sh.

usage: bench/quillet_random.py OUTDIR SEED

Besides plain functions, classes, defines and glossary entries the files
hold: class chains that override the same method at every level, classes
with several parents, with parents that are not there and with parents that
name each other (or themselves), with overrides among them; member functions written outside their class; structures
with typedefs; pseudo-SOM classes; case labels; deep and shared category
paths; change-log and review lines with and without dates and authors;
include and header tags; names with "&", "<" and ">"; comments that name
many declarations on one long line, names that are prefixes of others or differ only in case,
names glued to punctuation, and carriage returns. Parameters stand one per
line, the form that every version of quillet reads alike. The same SEED
always gives the same files.

With QUILLET_PLAIN=1 in the environment the project leaves out the forms
that newer builds of quillet read differently (code with "<", ">" or "&" in
its names, structures with typedefs), so that a build from before reads it
as it is read now.
"""
import os
import random
import sys

PLAIN = os.environ.get('QUILLET_PLAIN') == '1'


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: quillet_random.py OUTDIR SEED\n')
        return 2
    out, seed = argv[1], int(argv[2])
    rnd = random.Random(seed)
    os.makedirs(out, exist_ok=True)
    nfiles = rnd.randint(1, 6)
    keys = []          # texts that link to something
    classes = []       # class names made so far
    methods = ['Paint(HPS)', 'Size(LONG, LONG)', 'Init()', 'Close(BOOL)']
    seps = [' ', ', ', '; ', ' (', ') ', '. ', '\n *      ', ':', '"', '\'', ' <', '> ']

    def mention(n=3):
        if not keys:
            return 'Nothing yet.'
        k = rnd.randint(1, n)
        parts = []
        for _ in range(k):
            key = rnd.choice(keys)
            if rnd.random() < 0.1:
                key = key[:max(1, len(key) - 2)]       # a cut name
            if rnd.random() < 0.1:
                key = key + rnd.choice(['s', '_x', '2', '()'])
            parts.append(key + rnd.choice(seps))
        return 'See ' + ''.join(parts) + 'here.'

    def long_line():
        if not keys:
            return ''
        return ' *      ' + ' '.join(rnd.choice(keys) for _ in range(rnd.randint(50, 400))) + '\n'

    def history():
        text = ''
        for _ in range(rnd.randint(0, 3)):
            tag = rnd.choice(['added', 'changed', 'changed'])
            ver = 'V%d.%d.%d' % (rnd.randint(0, 2), rnd.randint(0, 9), rnd.randint(0, 9))
            date = rnd.choice(['', ' (2024-%02d-%02d)' % (rnd.randint(1, 12), rnd.randint(1, 28))])
            author = rnd.choice(['', ' [umoeller]', ' [a&b]'])
            remark = rnd.choice(['', ': fixed it', ': now with <b>bold</b>', ': see ' + (rnd.choice(keys) if keys else 'x')])
            text += ' *@@%s %s%s%s%s\n' % (tag, ver, date, author, remark)
        return text

    def comment(title, extra=''):
        text = '/*\n *@@ %s:\n *      %s\n' % (title, mention())
        if rnd.random() < 0.3:
            text += ' *\n *      %s\n' % mention(6)
        if rnd.random() < 0.08:
            text += long_line()
        if rnd.random() < 0.2:
            text += ' *\n *      Example:\n *\n +          code & <stuff>\n *\n'
        text += history() + extra
        return text + ' */\n'

    cats = ['Top', 'Top\\Mid', 'Top\\Mid\\Low', 'Other', 'Deep\\' + '\\'.join('L%d' % i for i in range(rnd.randint(1, 30)))]
    for f in range(nfiles):
        cpp = rnd.random() < 0.6
        name = 'f%d.%s' % (f, 'cpp' if cpp else 'c')
        header = 'f%d.h' % f
        text = '/*\n *@@sourcefile %s:\n *      File %d. %s\n' % (name, f, mention())
        if rnd.random() < 0.5:
            text += ' *@@include #include <os2.h>\n'
        if rnd.random() < 0.7:
            text += ' *@@header "%s"\n' % header
        if rnd.random() < 0.4:
            text += ' *@@somclass Som%d som%d_\n' % (f, f)
        if rnd.random() < 0.7:
            text += ' *@@added V0.%d.0 (2024-01-%02d) [dev]\n' % (rnd.randint(0, 3), rnd.randint(1, 28))
        for _ in range(rnd.randint(0, 2)):
            text += ' *@@reviewed V0.%d.%d (2025-02-%02d) [rev]: checked %s\n' % (
                rnd.randint(0, 3), rnd.randint(0, 3), rnd.randint(1, 28), rnd.choice(keys) if keys else '')
        text += ' */\n\n'
        for _ in range(rnd.randint(1, 8)):
            kind = rnd.choice(['func'] * 4 + ['define', 'gloss', 'case', 'struct', 'cat', 'som']
                              + (['class'] * 4 + ['member'] * 2 + ['cycle'] if cpp else []))
            n = len(keys)
            if kind == 'cat':
                text += '/*\n *@@category: %s\n *      Category text %s\n */\n\n' % (rnd.choice(cats), mention())
            elif kind == 'func':
                fn = rnd.choice(['fn%d' % n, 'fn%d' % (n // 2), 'Fn%d' % (n // 2),
                                 ('GetSet%d' if PLAIN else 'Get&Set%d') % n, 'x%d' % n])
                text += comment(fn)
                text += 'BOOL %s(HWND hwnd,   // in: window\n       ULONG fl)    // in: flags\n{\n    return 0;\n}\n\n' % fn
                keys.append(fn + '(HWND, ULONG)')
                keys.append(fn)
            elif kind == 'som':
                text += comment('som%d_M%d' % (f, n))
                text += 'SOM_Scope BOOL SOMLINK som%d_M%d(ULONG ul)  // in: a value\n{\n    return 0;\n}\n\n' % (f, n)
            elif kind == 'define':
                dn = rnd.choice(['DEF_%d' % n, 'DEF_%d' % (n // 3), ('AB%d' if PLAIN else 'A<B>%d') % n])
                text += comment(dn) + '#define %s %d\n\n' % (dn, n)
                keys.append(dn)
            elif kind == 'case':
                text += comment('CASE_%d' % n) + 'case CASE_%d:\n    break;\n\n' % n
                keys.append('CASE_%d' % n)
            elif kind == 'gloss':
                text += '/*\n *@@gloss: g%d glossary term %d\n *      Means this. %s\n */\n\n' % (n, n, mention())
                keys.append('@g%d' % n)
            elif kind == 'struct':
                text += comment('_REC%d' % n)
                if PLAIN:
                    text += 'struct _REC%d\n{\n    ULONG cb;   // size\n};\n\n' % n
                    keys.append('_REC%d' % n)
                else:
                    text += 'typedef struct _REC%d\n{\n    ULONG cb;   // size\n} REC%d, *PREC%d;\n\n' % (n, n, n)
                    keys.append('REC%d' % n)
            elif kind == 'class':
                cn = 'C%d' % n
                r = rnd.random()
                if classes and r < 0.6:
                    base = ' : public %s' % rnd.choice(classes[-3:])
                elif classes and r < 0.7:
                    base = ' : public %s, public %s' % (rnd.choice(classes), rnd.choice(classes))
                elif r < 0.8:
                    base = ' : public Missing%d' % n
                elif r < 0.85:
                    base = ' : public C%d' % (n + rnd.randint(1, 4))   # may name a later class
                else:
                    base = ''
                classes.append(cn)
                text += comment(cn)
                text += 'class %s%s\n{\npublic:\n' % (cn, base)
                for m in rnd.sample(methods, rnd.randint(0, 3)):
                    mn = m.split('(')[0]
                    args = m[len(mn) + 1:-1]
                    params = ',\n        '.join('%s p%d' % (a, i) for i, a in enumerate(args.split(', ')) if a)
                    text += '    ' + comment(mn).replace('\n', '\n    ')
                    text += 'virtual void %s(%s)\n    {\n    }\n\n' % (mn, params)
                    keys.append('%s::%s' % (cn, m))
                text += '};\n\n'
                keys.append(cn)
            elif kind == 'cycle':
                # classes that name each other (or themselves) as parents,
                # one below them, all with the same method
                names = ['Ka%d' % n, 'Kb%d' % n, 'Kc%d' % n, 'Ks%d' % n]
                parents = [names[1], names[0], names[0], names[3]]
                for cn, pn in zip(names, parents):
                    text += comment(cn)
                    text += ('class %s : public %s\n{\npublic:\n    ' % (cn, pn)
                             + comment('Paint').replace('\n', '\n    ')
                             + 'virtual void Paint(HPS hps)\n    {\n    }\n};\n\n')
                    keys.append(cn)
                    keys.append('%s::Paint(HPS)' % cn)
                    classes.append(cn)
            elif kind == 'member' and classes:
                cn = rnd.choice(classes)
                m = rnd.choice(methods)
                mn = m.split('(')[0]
                args = m[len(mn) + 1:-1]
                params = ',\n        '.join('%s p%d' % (a, i) for i, a in enumerate(args.split(', ')) if a)
                text += comment('%s::%s' % (cn, mn))
                text += 'void %s::%s(%s)\n{\n}\n\n' % (cn, mn, params)
                keys.append('%s::%s' % (cn, m))
        if rnd.random() < 0.2:
            text = text.replace('\n', '\r\n', rnd.randint(1, 20))
        with open(os.path.join(out, name), 'w', newline='') as fh:
            fh.write(text)
        if '@@header' in text:
            with open(os.path.join(out, header), 'w') as fh:
                fh.write('/*\n *@@sourcefile %s:\n *      Header of %s. %s\n */\n\n'
                         '/*\n *@@ H%d_VER:\n *      The version. %s\n */\n\n#define H%d_VER 1\n'
                         % (header, name, mention(), f, mention(), f))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
