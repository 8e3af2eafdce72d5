#!/usr/bin/env python3
"""Runs quillet on tagged trees of real code and checks every page against
the manifest that tag.py wrote.

usage: check.py [-v] QUILLET LIBRARY_DIR...

Each LIBRARY_DIR holds a tagged tree and its manifest.json. For each one:

1. every file, with the insertions of the manifest taken out again, must be
   byte for byte the original (same SHA-256);
2. quillet -W -H -i<dir> runs on a copy, with one mask per folder and
   extension of the tagged files;
3. every tagged declaration must have its page, or a diagnostic
   (FILE:LINE: warning:) on one of its lines;
4. a page must show the declaration as written: the title is the kind and
   the name (a class under its own name, a member under its class), the
   prototype has the declaration's tokens from its first word through its
   qualifiers, without comments or an initializer list; every parameter has
   an entry, with its comment; a member names its class;
5. no page is titled "Unknown ...", none is written twice, none stands for
   no tagged declaration, and no "<" or "&" of code is left raw in a page;
6. at least 90% of the tagged declarations (member prototypes, which the
   guide does not teach to tag, are not counted) are documented correctly.

Each violation is printed as FILE:LINE: NAME: problem. The exit code is 0
when every library passes, 1 otherwise, 2 on a usage error.
"""
import glob
import hashlib
import html
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cscan import split_top, tokenize  # noqa: E402

HTML_TAGS = {'a', 'b', 'i', 'p', 'br', 'hr', 'pre', 'code', 'dl', 'dt', 'dd',
             'ul', 'ol', 'li', 'h1', 'h2', 'h3', 'h4', 'html', 'head', 'title',
             'meta', 'body', 'font', 'table', 'tr', 'td', 'th', 'tt', 'em',
             'strong', 'u', 'img', 'cite', 'blockquote', 'center', 'dir',
             'menu', 'var', 'kbd', 'samp', 'xmp', 'sup', 'sub', 'strike', 's',
             'big', 'small', 'div', 'span', 'address', 'h5', 'h6', 'caption',
             'thead', 'tbody', 'frame', 'frameset', 'nobr', 'listing', 'link'}
TAG = re.compile(r'<(/?)([A-Za-z!][A-Za-z0-9]*)')
AMP = re.compile(r'&(?!(?:[A-Za-z][A-Za-z0-9]*|#[0-9]+|#[xX][0-9a-fA-F]+);)(?=[A-Za-z0-9#])')
DIAG = re.compile(r'^(.+?):(\d+): warning: (.*)$')
DECL_KINDS = ('Function', 'Class', 'Define', 'Typedef', 'Unknown')


KNOWN_TAG = re.compile(r'</?(?:%s)(?:\s[^>]*)?>' % '|'.join(sorted(HTML_TAGS)), re.I)


def code_text(fragment):
    """The code a fragment of a page shows: its HTML tags taken out, entities
    resolved."""
    return html.unescape(KNOWN_TAG.sub('', fragment))


def toks(fragment):
    """Code tokens of a fragment of a page."""
    return [t.text for t in tokenize(code_text(fragment)) if t.kind != 'comment']


def code_toks(code):
    """Code tokens of a text of the manifest (code, not HTML)."""
    return [t.text for t in tokenize(code) if t.kind != 'comment']


def drop_template_args(tt):
    """Name tokens with each <...> group behind a class name and before "::"
    taken out (a member of a template class may be named either way)."""
    out, i = [], 0
    while i < len(tt):
        if tt[i] == '<' and out and out[-1][:1].isalpha() or tt[i] == '<' and out and out[-1][:1] == '_':
            depth, j = 0, i
            while j < len(tt):
                depth += {'<': 1, '>': -1}.get(tt[j], 0)
                if depth == 0:
                    break
                j += 1
            if j < len(tt) and tt[j + 1:j + 3] == [':', ':']:
                i = j + 1
                continue
        out.append(tt[i])
        i += 1
    return out


def plain(text):
    """The readable text of an HTML fragment, blanks squeezed."""
    text = re.sub(r'<[^>]*>', ' ', text)
    return ' '.join(html.unescape(text).split()).casefold()


def subsequence(small, big):
    it = iter(big)
    return all(any(x == y for y in it) for x in small)


class Page:
    def __init__(self, path):
        self.path = path
        self.name = os.path.basename(path)
        self.raw = open(path, encoding='latin-1').read()
        m = re.search(r'<title>(.*?)</title>', self.raw, re.S)
        self.title = ' '.join(html.unescape(m.group(1)).split()) if m else ''
        self.kind = self.title.split(' ', 1)[0]
        self.title_toks = toks(m.group(1)) if m else []
        m = re.search(r'<b>File:</b> (?:<a href="[^"]*">)?([^<\n]*)', self.raw)
        self.file = html.unescape(m.group(1)).strip() if m else ''
        m = re.search(r'<pre>(.*?)</pre>', self.raw, re.S)
        self.pre = m.group(1) if m else None
        self.params = []
        m = re.search(r'<b>Parameters:</b><dl>(.*?)</dl>', self.raw, re.S)
        if m:
            for d in re.finditer(r'<dt><CODE>(.*?)</CODE>(.*?)(?=<dt>|\Z)', m.group(1), re.S):
                self.params.append((d.group(1), re.sub(r'^\s*<dd>', '', d.group(2))))
        m = re.search(r'<B>Member of:</B> (.*)', self.raw)
        self.member_of = None
        self.member_link = None
        if m:
            a = re.match(r'<a href="([^"]*)">(.*?)</A>', m.group(1))
            if a:
                self.member_link, self.member_of = a.group(1), toks(a.group(2))
            else:
                self.member_of = toks(m.group(1))
        m = re.search(r'<b>Definition:</b>\s*<pre>(.*?)</pre>', self.raw, re.S)
        self.definition = m.group(1) if m else None

    def raw_code_marks(self):
        """Tags and ampersands in the page that HTML does not know."""
        bad = []
        for m in TAG.finditer(self.raw):
            if m.group(2).lower() not in HTML_TAGS and not m.group(2).startswith('!'):
                bad.append(self.raw[m.start():m.start() + 40].split('\n')[0])
        for m in AMP.finditer(self.raw):
            bad.append(self.raw[m.start():m.start() + 40].split('\n')[0])
        return bad


def page_no(page):
    """The number quillet gives a declaration (the last four digits)."""
    return int(page.name[4:8], 16)


def restore(tagged, inserts):
    out, tp, prev = [], 0, 0
    for off, text in inserts:
        n = off - prev
        out.append(tagged[tp:tp + n])
        tp += n
        if tagged[tp:tp + len(text)] != text:
            return None
        tp += len(text)
        prev = off
    out.append(tagged[tp:])
    return ''.join(out)


class Library:
    def __init__(self, root, quillet, verbose):
        self.root = os.path.abspath(root)
        self.name = os.path.basename(self.root.rstrip('/'))
        self.quillet = quillet
        self.verbose = verbose
        self.manifest = json.load(open(os.path.join(self.root, 'manifest.json')))
        self.violations = []
        self.notes = []

    def violation(self, item, text):
        where = '%s:%d: %s' % (item['file'], item.get('comment_line', 1), item.get('name'))
        self.violations.append('%s: %s' % (where, text))

    def check_bytes(self):
        for rel, rec in sorted(self.manifest['files'].items()):
            tagged = open(os.path.join(self.root, rel), 'rb').read().decode('latin-1')
            orig = restore(tagged, rec['inserts'])
            if orig is None or hashlib.sha256(orig.encode('latin-1')).hexdigest() != rec['sha256']:
                self.violations.append('%s:1: the code is no longer the original' % rel)

    def run(self, work):
        shutil.copytree(self.root, work, ignore=shutil.ignore_patterns('HTML', 'manifest.json'))
        masks = sorted({os.path.join(os.path.dirname(rel), '*' + os.path.splitext(rel)[1])
                        for rel in self.manifest['files']})
        cmd = [self.quillet, '-W', '-H', '-v0', '-i' + work] + masks
        env = dict(os.environ, LC_ALL='C', TZ='UTC', SOURCE_DATE_EPOCH='1767225600')
        p = subprocess.run(cmd, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                           env=env)
        self.output = p.stdout.decode('latin-1')
        self.rc = p.returncode
        if self.verbose:
            sys.stdout.write('$ %s\n%s' % (' '.join(cmd[1:]), self.output))
        self.diags = []
        for line in self.output.split('\n'):
            m = DIAG.match(line)
            if m:
                self.diags.append((m.group(1), int(m.group(2)), m.group(3)))
        self.pages = [Page(p) for p in sorted(glob.glob(os.path.join(work, 'HTML', 'x*.htm')))]
        self.indices = [Page(p) for p in sorted(glob.glob(os.path.join(work, 'HTML', 'index*.htm')))]
        self.stray = [line for line in self.output.split('\n')
                      if 'arning' in line and not DIAG.match(line)]
        m = re.search(r'^quillet: (\d+) diagnostics?\.$', self.output, re.M)
        self.total = int(m.group(1)) if m else 0

    def diag_for(self, item):
        lo, hi = item['comment_line'], item.get('end_line', item['decl_line'])
        for path, line, text in self.diags:
            if (path.endswith(item['file']) or item['file'].endswith(path)) and lo <= line <= hi:
                return text
        return None

    # --- the checks of one declaration ------------------------------------
    def expect_title(self, item):
        kind = {'function': 'Function', 'prototype': 'Function', 'class': 'Class',
                'define': 'Define'}[item['kind']]
        return kind, code_toks(item['name'])

    def function_faults(self, item, p):
        faults = []
        want = item['decl']
        got = toks(p.pre or '')
        if p.pre is None:
            faults.append('no prototype on the page')
        elif got != want and got != want[item['template_len']:]:
            faults.append('prototype %r, written %r' % (' '.join(got), ' '.join(want)))
        if p.pre is not None and any(t.kind == 'comment' for t in tokenize(code_text(p.pre))):
            faults.append('the prototype holds a comment')
        params = item['params']
        is_void = len(params) == 1 and params[0]['text'] == ['void']
        n = 0 if is_void else len(params)
        if len(p.params) != len(params) and not (is_void and len(p.params) == 0):
            faults.append('%d parameter entries, %d written' % (len(p.params), len(params)))
        name = drop_template_args(self.expect_title(item)[1])
        types = drop_template_args(p.title_toks[1:])[len(name) + 1:-1]
        tparts = split_top(types) if types else []
        if len(tparts) != n:
            faults.append('the name lists %d parameter types, %d written' % (len(tparts), n))
        else:
            for tp, par in zip(tparts, params):
                if not subsequence(tp, par['text']):
                    faults.append('parameter type %r is not in %r' % (
                        ' '.join(tp), ' '.join(par['text'])))
        for par in params:
            if not par.get('comment') or re.search(r'[<&]', par['comment']):
                continue
            want_c = ' '.join(par['comment'].split()).casefold()
            dds = [dd for dt, dd in p.params if par['name'] and par['name'] in toks(dt)]
            if not dds:
                dds = [dd for dt, dd in p.params]
            if not any(want_c in plain(dd) for dd in dds):
                faults.append('parameter comment "%s" of %s is missing' % (
                    par['comment'], par['name'] or 'a parameter'))
        if item['member_of']:
            cls = code_toks(item['member_of'])
            got_cls = p.member_of
            if got_cls and '<' in got_cls:
                got_cls = drop_template_args(got_cls + [':', ':'])[:-2]
            if got_cls != cls:
                faults.append('member of %r, expected %r' % (
                    ' '.join(p.member_of or []) or 'nothing', item['member_of']))
            elif item['member_of_tagged']:
                target = [q for q in self.pages if q.name == p.member_link]
                if not target or drop_template_args(target[0].title_toks[1:])[:len(cls)] != cls or \
                        target[0].kind != 'Class':
                    faults.append('"Member of:" does not link to the page of class %s'
                                  % item['member_of'])
        return faults

    def class_faults(self, item, p):
        faults = []
        if p.definition is not None:
            got = toks(p.definition)
            head = item['head']
            if got[:len(head)] != head:
                faults.append('definition starts %r, written %r' % (
                    ' '.join(got[:len(head)]), ' '.join(head)))
        if item.get('anonymous'):
            # a page of the typedef beside the structure's may be there
            tp = [q for q in self.pages if q.kind == 'Typedef' and q not in self.claimed
                  and q.file == p.file and q.title_toks[1:] == code_toks(item['name'])]
            if tp:
                self.claimed.add(tp[0])
        if item.get('typedef'):
            tp = [q for q in self.pages if q.kind in ('Typedef', 'Unknown')
                  and q not in self.claimed
                  and q.title_toks[1:] == code_toks(item['typedef'])]
            if tp:
                self.claimed.add(tp[0])
                if ('href="%s"' % p.name) not in tp[0].raw:
                    faults.append('typedef page %s does not link to the structure\'s page'
                                  % tp[0].name)
            else:
                faults.append('no page "Typedef %s"' % item['typedef'])
        return faults

    def name_matches(self, item, p):
        """The page carries the item's kind and name (the parameter types
        are not compared here)."""
        kind, name = self.expect_title(item)
        if p.kind != kind:
            return False
        t = p.title_toks[1:]
        if item['kind'] in ('function', 'prototype', 'class'):
            t = drop_template_args(t)
            name = drop_template_args(name)
        if t[:len(name)] != name:
            return False
        rest = t[len(name):]
        if item['kind'] in ('function', 'prototype'):
            return rest[:1] == ['('] and rest[-1:] == [')']
        if item['kind'] == 'class':
            return not rest or rest[0] == '<'
        return not rest

    def types_match(self, item, p):
        """The parameter types of a function's page title fit its
        parameters (a class or define has none)."""
        if item['kind'] not in ('function', 'prototype'):
            return True
        name = drop_template_args(self.expect_title(item)[1])
        types = drop_template_args(p.title_toks[1:])[len(name) + 1:-1]
        tparts = split_top(types) if types else []
        params = item['params']
        if len(params) == 1 and params[0]['text'] == ['void']:
            params = []
        return len(tparts) == len(params) and all(
            subsequence(tp, par['text']) for tp, par in zip(tparts, params))

    def faults(self, item, p):
        if item['kind'] in ('function', 'prototype'):
            return self.function_faults(item, p)
        return []

    def align(self, items, pages):
        """Pairs (item, page or None): quillet numbers the declarations of a
        file in the order it finds them, so items and pages are matched in
        order, a page of the item's name counting more than one of its kind
        only, an exact match most."""
        n, m = len(items), len(pages)
        score = {}
        for i, it in enumerate(items):
            kind = self.expect_title(it)[0]
            for j, p in enumerate(pages):
                if p.kind != kind:
                    continue
                if self.name_matches(it, p):
                    if not self.faults(it, p):
                        score[i, j] = 4
                    else:
                        score[i, j] = 3 if self.types_match(it, p) else 2
                else:
                    score[i, j] = 1
        best = [[0] * (m + 1) for _ in range(n + 1)]
        for i in range(n - 1, -1, -1):
            row, below = best[i], best[i + 1]
            for j in range(m - 1, -1, -1):
                v = max(below[j], row[j + 1])
                sc = score.get((i, j))
                if sc:
                    v = max(v, sc + below[j + 1])
                row[j] = v
        pairs, i, j = [], 0, 0
        while i < n:
            sc = score.get((i, j)) if j < m else None
            if sc and best[i][j] == sc + best[i + 1][j + 1]:
                pairs.append((items[i], pages[j]))
                i, j = i + 1, j + 1
            elif j < m and best[i][j] == best[i][j + 1]:
                j += 1
            else:
                pairs.append((items[i], None))
                i += 1
        return pairs

    def check(self):
        self.claimed = set()
        counted = ok = 0
        by_file = {}
        for item in self.manifest['items']:
            by_file.setdefault(item['file'], []).append(item)
        for rel, items in by_file.items():
            base = os.path.basename(rel)
            pages = sorted((p for p in self.pages if p.file in (base, rel)
                            and p.kind in ('Function', 'Class', 'Define')), key=page_no)
            for item, p in self.align(items, pages):
                if item['kind'] != 'prototype':
                    counted += 1
                if p is None:
                    d = self.diag_for(item)
                    if d is None:
                        self.violation(item, 'lost without a diagnostic')
                    elif self.verbose:
                        self.notes.append('%s:%d: %s: not documented: %s' % (
                            item['file'], item['comment_line'], item['name'], d))
                    continue
                self.claimed.add(p)
                if not self.name_matches(item, p):
                    self.violation(item, 'documented as "%s" (%s)' % (p.title, p.name))
                    continue
                faults = self.faults(item, p)
                if item['kind'] == 'class':
                    faults = self.class_faults(item, p)
                for f in faults:
                    self.violation(item, '%s (%s)' % (f, p.name))
                if not faults and item['kind'] != 'prototype':
                    ok += 1
        for p in self.pages:
            if p.kind == 'Unknown':
                self.violations.append('HTML/%s: page titled "%s"' % (p.name, p.title))
            elif p.kind in DECL_KINDS and p not in self.claimed:
                self.violations.append('HTML/%s: page "%s" (file %s) is no tagged declaration '
                                       '(or a second page of one)' % (p.name, p.title, p.file))
        for p in self.pages + self.indices:
            for b in p.raw_code_marks():
                self.violations.append('HTML/%s: "%s" is not escaped' % (p.name, b))
        for line in self.stray:
            self.violations.append('a warning not in the FILE:LINE form of -W: %s' % line.strip())
        if self.total != len(self.diags):
            self.violations.append('quillet counts %d diagnostics, printed %d'
                                   % (self.total, len(self.diags)))
        if self.rc not in (0,):
            self.violations.append('quillet ended with exit code %d' % self.rc)
        self.counted, self.ok = counted, ok
        share = 100.0 * ok / counted if counted else 100.0
        if share < 90.0:
            self.violations.append('only %d of %d tagged declarations (%.0f%%) documented '
                                   'correctly' % (ok, counted, share))
        return share


def main(argv):
    verbose = False
    if argv[:1] == ['-v']:
        verbose = True
        argv = argv[1:]
    if len(argv) < 2:
        sys.stderr.write(__doc__)
        return 2
    quillet = os.path.abspath(argv[0])
    failed = 0
    for root in argv[1:]:
        lib = Library(root, quillet, verbose)
        lib.check_bytes()
        tmp = tempfile.mkdtemp(prefix='realcode-')
        try:
            lib.run(os.path.join(tmp, lib.name))
            share = lib.check()
        finally:
            shutil.rmtree(tmp, ignore_errors=True)
        for n in lib.notes:
            print(n)
        for v in lib.violations:
            print('%s: %s' % (lib.name, v))
        print('%s: %d tagged, %d documented correctly (%.0f%%), %d diagnostics, '
              '%d violations' % (lib.name, lib.counted, lib.ok, share, len(lib.diags),
                                 len(lib.violations)))
        if lib.violations:
            failed += 1
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
