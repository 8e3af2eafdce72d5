#!/usr/bin/env python3
"""Writes a synthetic tagged C/C++ project for benchmarking quillet.

usage: bench/quillet_gen.py OUTDIR NDECLS [SEED]

OUTDIR receives source files mod0000.c, mod0001.cpp, ... (C and C++ files
alternate) and one header modNNNN.h per source file, named by the file
comment's @@header tag and lying beside it. About NDECLS documented
declarations are written in all: functions with one parameter per line and
"//" parameter comments (some continued on a further line), #define
statements, glossary entries, structures with typedefs, classes derived
from earlier classes with documented member functions that override the
parent's, and pseudo-SOM methods. Every file has a category comment and a
file comment with @@added/@@changed/@@reviewed lines; declarations carry
change-log lines too. Each comment names a few other declarations (by the
exact text quillet links: functions with their parameter-type list,
glossary entries as @id, file names), so the cross-reference pass has
links to make.

Run quillet on it from inside OUTDIR, e.g. quillet -v0 -i. "*.c" "*.cpp".
The same NDECLS and SEED always give the same files. With QUILLET_PLAIN=1
in the environment the structures come without typedefs (a form newer
builds of quillet read differently).
"""
import os
import random
import sys

PLAIN = os.environ.get('QUILLET_PLAIN') == '1'

DECLS_PER_FILE = 40


class Plan:
    """The declarations of the project, planned before anything is written,
    so that comments can name declarations of any file."""

    def __init__(self, ndecls, rnd):
        self.rnd = rnd
        self.files = []      # per file: list of declaration dicts
        self.keys = []       # the texts that link to a declaration
        nfiles = max(1, (ndecls + DECLS_PER_FILE - 1) // DECLS_PER_FILE)
        classes = []
        left = ndecls
        for f in range(nfiles):
            cpp = f % 2 == 1
            decls = []
            count = min(DECLS_PER_FILE, left)
            while count > 0:
                kind = rnd.choice(['func'] * 4 + ['define', 'gloss', 'som']
                                  + (['class'] * 3 if cpp else ['struct']))
                if kind == 'class' and count < 3:
                    kind = 'func'
                d = {'kind': kind, 'n': len(self.keys)}
                if kind == 'func':
                    d['name'] = 'fn%d' % d['n']
                    d['key'] = d['name'] + '(HWND, ULONG, PSZ)'
                elif kind == 'som':
                    d['name'] = 'som%d_Method%d' % (f, d['n'])
                    d['key'] = 'Som%d::Method%d(ULONG)' % (f, d['n'])
                elif kind == 'define':
                    d['name'] = 'MOD_VALUE_%d' % d['n']
                    d['key'] = d['name']
                elif kind == 'gloss':
                    d['name'] = 'term%d' % d['n']
                    d['key'] = '@' + d['name']
                elif kind == 'struct':
                    d['name'] = '_REC%d' % d['n']
                    # linked through the typedef
                    d['key'] = d['name'] if PLAIN else 'REC%d' % d['n']
                else:
                    d['name'] = 'Window%d' % d['n']
                    d['key'] = d['name']
                    d['parent'] = rnd.choice(classes) if classes else None
                    classes.append(d['name'])
                decls.append(d)
                self.keys.append(d['key'])
                count -= 1
                if kind == 'class':
                    # the two members count as declarations of their own
                    self.keys.append(d['name'] + '::Paint(HPS)')
                    self.keys.append(d['name'] + '::Resize%d(LONG, LONG)' % d['n'])
                    count -= 2
            left -= len(decls) + 2 * sum(1 for d in decls if d['kind'] == 'class')
            self.files.append(decls)

    def file_name(self, f, ext=None):
        if ext is None:
            ext = 'cpp' if f % 2 == 1 else 'c'
        return 'mod%04d.%s' % (f, ext)

    def mentions(self, f):
        """A sentence naming other declarations and a file."""
        names = [self.rnd.choice(self.keys) for _ in range(3)]
        other = self.file_name(self.rnd.randrange(len(self.files)))
        return 'See %s, %s and %s; also %s.' % (names[0], names[1], names[2], other)


def history(rnd, n):
    major, minor = divmod(n % 60, 10)
    return ' *@@changed V%d.%d.%d (2025-%02d-%02d) [dev%d]: change %d\n' % (
        major, minor, n % 7, 1 + n % 12, 1 + n % 28, n % 5, n)


def comment(plan, f, title, body, extra=''):
    text = '/*\n *@@ %s:\n' % title
    text += ' *      %s\n' % body
    text += ' *      %s\n' % plan.mentions(f)
    text += ' *\n *      Further text of the description, one more line of it.\n'
    text += extra
    return text + ' */\n\n'


def function_text(plan, f, d):
    body = comment(plan, f, d['name'], 'Does the work number %d.' % d['n'],
                   history(plan.rnd, d['n']))
    body += ('BOOL %s(HWND hwnd,    // in: the window, which\n'
             '                       // goes on in a second line\n'
             '         ULONG fl,     // in: flags\n'
             '         PSZ psz)      // out: the text\n'
             '{\n    return TRUE;\n}\n\n') % d['name']
    return body


def som_text(plan, f, d):
    body = comment(plan, f, d['name'], 'A method of a pseudo-SOM class.')
    body += ('SOM_Scope BOOL SOMLINK %s(ULONG ul)  // in: a value\n'
             '{\n    return TRUE;\n}\n\n') % d['name']
    return body


def define_text(plan, f, d):
    return comment(plan, f, d['name'], 'A constant.') + '#define %s %d\n\n' % (d['name'], d['n'])


def gloss_text(plan, f, d):
    return ('/*\n *@@gloss: %s glossary term %d\n'
            ' *      What the term means. %s\n */\n\n') % (d['name'], d['n'], plan.mentions(f))


def struct_text(plan, f, d):
    body = comment(plan, f, d['name'], 'A record.', history(plan.rnd, d['n']))
    if PLAIN:
        body += ('struct %s\n{\n    ULONG cb;      // size of the record\n'
                 '    PSZ pszName;   /* its name */\n};\n\n') % d['name']
        return body
    body += ('typedef struct %s\n{\n    ULONG cb;      // size of the record\n'
             '    PSZ pszName;   /* its name */\n} REC%d, *PREC%d;\n\n') % (d['name'], d['n'], d['n'])
    return body


def class_text(plan, f, d):
    base = ' : public %s' % d['parent'] if d['parent'] else ''
    body = comment(plan, f, d['name'], 'A window class.', history(plan.rnd, d['n']))
    body += 'class %s%s\n{\npublic:\n' % (d['name'], base)
    body += '    ' + comment(plan, f, 'Paint', 'Paints the window.').replace('\n', '\n    ')
    body += 'virtual void Paint(HPS hps)   // in: presentation space\n    {\n    }\n\n'
    body += '    ' + comment(plan, f, 'Resize%d' % d['n'], 'Resizes.').replace('\n', '\n    ')
    body += ('BOOL Resize%d(LONG cx,    // in: width\n'
             '                 LONG cy)    // in: height\n    {\n        return TRUE;\n    }\n'
             % d['n'])
    return body + '};\n\n'


WRITERS = {'func': function_text, 'som': som_text, 'define': define_text,
           'gloss': gloss_text, 'struct': struct_text, 'class': class_text}


def write_file(plan, outdir, f):
    rnd = plan.rnd
    name = plan.file_name(f)
    header = plan.file_name(f, 'h')
    text = '/*\n *@@sourcefile %s:\n *      Module %d of the project. %s\n' % (name, f, plan.mentions(f))
    text += ' *@@header "%s"\n *@@somclass Som%d som%d_\n' % (header, f, f)
    text += ' *@@added V0.%d.0 (2024-%02d-01) [dev%d]\n' % (f % 10, 1 + f % 12, f % 5)
    text += ' *@@reviewed V0.%d.1 (2025-01-%02d) [rev]: checked\n */\n\n' % (f % 10, 1 + f % 28)
    text += '/*\n *@@category: Project\\Area%d\\Module%d\n *      The module %d.\n */\n\n' % (
        f % 8, f, f)
    text += '#include "%s"\n\n' % header
    for d in plan.files[f]:
        text += WRITERS[d['kind']](plan, f, d)
    with open(os.path.join(outdir, name), 'w') as out:
        out.write(text)
    with open(os.path.join(outdir, header), 'w') as out:
        out.write('/*\n *@@sourcefile %s:\n *      Declarations of %s.\n */\n\n'
                  '/*\n *@@ MOD%d_VERSION:\n *      The version of %s.\n */\n\n'
                  '#define MOD%d_VERSION "%d"\n' % (header, name, f, name, f, rnd.randrange(100)))


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write('usage: quillet_gen.py OUTDIR NDECLS [SEED]\n')
        return 2
    outdir, ndecls = argv[1], int(argv[2])
    rnd = random.Random(int(argv[3]) if len(argv) == 4 else 1)
    os.makedirs(outdir, exist_ok=True)
    plan = Plan(ndecls, rnd)
    for f in range(len(plan.files)):
        write_file(plan, outdir, f)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
