#!/usr/bin/env python3
"""Adds tagged comments to real C and C++ files, leaving every byte of code.

usage: tag.py [--prototypes] [--leave-class NAME]... [--header FILE=HEADER]...
              SRC_ROOT OUT_DIR FILE...

Each FILE (relative to SRC_ROOT) is copied to OUT_DIR under the same
relative path, with comments added the way docs/guide.md teaches:

- a file comment (@@sourcefile) on top, which names HEADER with @@header
  when --header names one for the file;
- a tagged comment right before every function with a body, class or
  structure with a body (nested ones too), and #define with a value; a
  define behind "#ifndef ITS_NAME" gets its comment above the #ifndef;
  a function right behind using/typedef/friend/static_assert lines or an
  access specifier gets its comment above those lines;
- with --prototypes, also before member prototypes (ending in ";");
- a "// in: ..." comment at the end of each line that ends a parameter,
  unless that line holds a comment already (a "//" comment there is
  recorded as the parameter's comment instead).

A file that holds "@@" already is left out. Classes named with --leave-class get no comment of their own (their
members still do). Only whole lines are added, and text at the end of
lines behind the code; nothing else changes. OUT_DIR/manifest.json records
every tagged declaration (file, kind, expected name, the tokens of its
declaration as written, its parameters and their comments, its lines in the
tagged file) and every insertion, so that the original can be restored.
"""
import hashlib
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cscan import (KEYWORD_STARTS, NOT_A_NAME, QUALIFIERS, is_ident,  # noqa: E402
                   match_close, split_top, tokenize)

TYPE_WORDS = {'int', 'long', 'short', 'char', 'unsigned', 'signed', 'double',
              'float', 'bool', 'void', 'const', 'volatile', 'struct', 'class',
              'enum', 'union', 'typename', 'auto', 'size_t', 'wchar_t',
              'char16_t', 'char32_t', 'char8_t'}
DEFINE = re.compile(r'#[ \t]*define[ \t]+(\w+)(\(?)([^\n]*)')
IFNDEF = re.compile(r'#[ \t]*(?:ifndef[ \t]+(\w+)|if[ \t]+!\s*defined\s*\(?\s*(\w+))')
AUX_START = {'using', 'typedef', 'friend', 'static_assert'}
ACCESS = {'public', 'private', 'protected'}


def is_upper_macro(text):
    return is_ident(text) and text.upper() == text and any(c.isalpha() for c in text)


def strip_template(h):
    """Number of tokens of a leading template<...> clause (0 without)."""
    if len(h) < 2 or h[0].text != 'template' or h[1].text != '<':
        return 0
    depth = 0
    i = 1
    while i < len(h):
        x = h[i].text
        if x == '(':
            i = match_close(h, i, '(', ')')
        elif x == '<':
            depth += 1
        elif x == '>':
            depth -= 1
            if depth == 0:
                return i + 1
        i += 1
    return 0


def valid_tail(tail):
    """(valid, index of a constructor's ':' or None) for the text after ')'."""
    i = 0
    while i < len(tail):
        x = tail[i].text
        if x in QUALIFIERS and x not in ('noexcept', 'throw'):
            i += 1
        elif x in ('noexcept', 'throw', '__attribute__') or is_upper_macro(x):
            if i + 1 < len(tail) and tail[i + 1].text == '(':
                i = match_close(tail, i + 1, '(', ')') + 1
            elif x in ('noexcept',) or is_upper_macro(x):
                i += 1
            else:
                return False, None
        elif x == '&':
            i += 1
        elif x == '[' and i + 1 < len(tail) and tail[i + 1].text == '[':
            i = match_close(tail, i, '[', ']') + 1
        elif x == '-' and i + 1 < len(tail) and tail[i + 1].text == '>':
            j = i + 2
            while j < len(tail):
                if tail[j].text == ':' and not (j + 1 < len(tail) and tail[j + 1].text == ':') \
                        and tail[j - 1].text != ':':
                    return True, j
                if tail[j].text == '(':
                    j = match_close(tail, j, '(', ')')
                j += 1
            return True, None
        elif x == ':' and not (i + 1 < len(tail) and tail[i + 1].text == ':'):
            return True, i
        elif x == '=' and i + 1 < len(tail):
            return tail[i + 1].text in ('0', 'default', 'delete') and i + 2 == len(tail), None
        else:
            return False, None
    return True, None


def function_shape(h):
    """For head tokens h (up to the body or ';'): (name start, '(' index,
    ')' index, init ':' index or None), or None when h is no function."""
    t0 = strip_template(h)
    if t0 >= len(h) or h[t0].text in KEYWORD_STARTS or h[t0].text in (
            'class', 'struct', 'extern') and not (h[t0].text == 'extern' and
                                                 t0 + 1 < len(h) and h[t0 + 1].kind != 'str'):
        return None
    i = t0
    while i < len(h):
        x = h[i].text
        if x == '=':
            return None
        if x == '[' and i + 1 < len(h) and h[i + 1].text == '[':
            i = match_close(h, i, '[', ']') + 1
            continue
        if x == '<' and i > t0 and h[i - 1].text != 'operator' and is_ident(h[i - 1].text):
            # template arguments of a type: skip them whole
            depth, j = 0, i
            while j < len(h):
                if h[j].text == '(':
                    j = match_close(h, j, '(', ')')
                elif h[j].text == '<':
                    depth += 1
                elif h[j].text == '>':
                    depth -= 1
                    if depth == 0:
                        break
                elif h[j].text in (';', '{'):
                    break
                j += 1
            i = j + 1
            continue
        if x == '(':
            q = match_close(h, i, '(', ')')
            prev = h[i - 1].text if i > t0 else ''
            name_start = None
            # operator forms: operator(), operator==, operator bool ...
            k = i - 1
            while k >= t0 and k >= i - 5 and h[k].text != 'operator':
                if h[k].text in '();{}':
                    break
                k -= 1
            if k >= t0 and h[k].text == 'operator':
                if prev == 'operator':      # operator() itself
                    i = q + 1
                    continue
                name_start = k
            elif is_ident(prev) and prev not in NOT_A_NAME and prev not in TYPE_WORDS:
                name_start = i - 1
            if name_start is not None:
                ok, init = valid_tail(h[q + 1:])
                if ok:
                    s = name_start
                    if s - 1 >= t0 and h[s - 1].text == '~':
                        s -= 1
                    while s - 3 >= t0 and h[s - 1].text == ':' and h[s - 2].text == ':':
                        if is_ident(h[s - 3].text):
                            s -= 3
                        elif h[s - 3].text == '>':
                            # Name<T>:: of a template class
                            depth, b = 0, s - 3
                            while b > t0:
                                depth += {'>': 1, '<': -1}.get(h[b].text, 0)
                                if depth == 0:
                                    break
                                b -= 1
                            if b - 1 < t0 or not is_ident(h[b - 1].text):
                                break
                            s = b - 1
                        else:
                            break
                    return s, i, q, (None if init is None else q + 1 + init)
            i = q + 1
            continue
        i += 1
    return None


def class_shape(h):
    """For head tokens h (up to the '{'): (keyword index, name or None,
    is typedef, kind) or None when h is no class head."""
    t0 = strip_template(h)
    is_typedef = False
    if t0 < len(h) and h[t0].text == 'typedef':
        is_typedef = True
        t0 += 1
    if t0 >= len(h) or h[t0].text not in ('class', 'struct'):
        return None
    kw = t0
    stop = len(h)
    i = kw + 1
    while i < len(h):
        x = h[i].text
        if x == '(':
            i = match_close(h, i, '(', ')') + 1
            continue
        if x == '[' and i + 1 < len(h) and h[i + 1].text == '[':
            i = match_close(h, i, '[', ']') + 1
            continue
        if x == '=' or x == ';':
            return None
        if x == ':' and not (i + 1 < len(h) and h[i + 1].text == ':') and h[i - 1].text != ':':
            stop = i
            break
        i += 1
    j = stop - 1
    if j > kw and h[j].text == 'final':
        j -= 1
    if j <= kw:
        return kw, None, is_typedef, 'anonymous'
    if h[j].text == '>' or h[j].text == ')' or h[j].text == ']':
        return kw, None, is_typedef, 'special'
    if not is_ident(h[j].text):
        return None
    s = j
    while s - 3 > kw and h[s - 1].text == ':' and h[s - 2].text == ':' and is_ident(h[s - 3].text):
        s -= 3
    return kw, ''.join(t.text for t in h[s:j + 1]), is_typedef, 'named'


def param_name(p):
    """The name a parameter declares, or ''."""
    toks = p
    for i, t in enumerate(p):
        if t.text == '=':
            toks = p[:i]
            break
    for i in range(len(toks) - 3):
        if toks[i].text == '(' and toks[i + 1].text in ('*', '&') and is_ident(toks[i + 2].text):
            return toks[i + 2].text
    for i in range(len(toks) - 1, -1, -1):
        if toks[i].text == '[':
            continue
        if toks[i].text == ']':
            j = i
            while j > 0 and toks[j].text != '[':
                j -= 1
            toks = toks[:j]
            return param_name(toks) if toks else ''
        break
    if len(toks) >= 2 and is_ident(toks[-1].text) and toks[-1].text not in TYPE_WORDS \
            and toks[-2].text != '::':
        return toks[-1].text
    return ''


class Tagger:
    def __init__(self, src, rel, opts):
        self.src, self.rel, self.opts = src, rel, opts
        self.all = tokenize(src)
        self.code = [t for t in self.all if t.kind != 'comment']
        self.comments = [t for t in self.all if t.kind == 'comment']
        self.inserts = []        # (offset, text)
        self.items = []
        self.taken_lines = set()

    # --- helpers on the text ---------------------------------------------
    def line_start(self, off):
        return self.src.rfind('\n', 0, off) + 1

    def line_end(self, off):
        e = self.src.find('\n', off)
        e = len(self.src) if e < 0 else e
        if e > 0 and self.src[e - 1] == '\r':
            e -= 1
        return e

    def first_on_line(self, tok):
        ls = self.line_start(tok.start)
        return self.src[ls:tok.start].strip() == ''

    def comments_between(self, a, b):
        return [c for c in self.comments if a <= c.start < b]

    def add_comment(self, tok, name, text):
        """A tagged comment on the lines before tok; returns the offset."""
        ls = self.line_start(tok.start)
        indent = self.src[ls:tok.start]
        body = '%s/*\n%s *@@ %s:\n%s *      %s\n%s */\n' % (
            indent, indent, name, indent, text, indent)
        self.inserts.append((ls, body))
        return ls

    # --- the walk ---------------------------------------------------------
    def run(self):
        self.walk(0, None, True)
        return self

    def walk(self, k, cls, cls_tagged):
        """Walk a scope from code token k; returns the index of its '}'."""
        code = self.code
        stmt = []
        has_pp = False
        aux_start = None       # first token of using/typedef/access lines before
        pending_class = None   # class item waiting for its typedef name
        while k < len(code):
            t = code[k]
            if t.kind == 'pp':
                if not stmt:
                    self.define(k, cls)
                    aux_start = None
                else:
                    has_pp = True
                k += 1
                continue
            x = t.text
            if t.kind == 'punct' and x in '([':
                q = match_close(code, k, x, ')' if x == '(' else ']')
                stmt.extend(code[k:q + 1])
                k = q + 1
                continue
            if t.kind == 'punct' and x == ';':
                if pending_class is not None:
                    self.typedef_name(pending_class, stmt)
                    pending_class = None
                first = stmt[0].text if stmt else ''
                if stmt and (first in AUX_START and not self.is_class_stmt(stmt)):
                    aux_start = aux_start if aux_start is not None else stmt[0]
                else:
                    if stmt and cls is not None and self.opts['prototypes'] and not has_pp:
                        self.function(stmt, None, cls, cls_tagged, aux_start, proto=True)
                    aux_start = None
                stmt, has_pp = [], False
                k += 1
                continue
            if t.kind == 'punct' and x == ':' and cls is not None and len(stmt) == 1 \
                    and stmt[0].text in ACCESS:
                aux_start = aux_start if aux_start is not None else stmt[0]
                stmt = []
                k += 1
                continue
            if t.kind == 'punct' and x == '}':
                return k
            if t.kind == 'punct' and x == '{':
                q = self.brace(k, stmt, has_pp, cls, cls_tagged, aux_start)
                if q is None:               # a member brace-initialiser: go on
                    e = match_close(code, k, '{', '}')
                    stmt.extend(code[k:e + 1])
                    k = e + 1
                    continue
                kind, end, item = q
                k = end + 1
                aux_start = None
                if kind in ('function', 'ns', 'block'):
                    stmt, has_pp = [], False
                else:                       # class, enum, initialiser: up to ';'
                    stmt.extend(code[end:end + 1])
                    if item is not None and item.get('typedef_pending'):
                        pending_class = item
                continue
            stmt.append(t)
            k += 1
        return k

    def is_class_stmt(self, stmt):
        return any(t.text in ('struct', 'class') for t in stmt[:3]) and stmt[0].text == 'typedef'

    def brace(self, k, stmt, has_pp, cls, cls_tagged, aux_start):
        code = self.code
        if not stmt:
            return 'block', match_close(code, k, '{', '}'), None
        # a macro call on lines of its own before the declaration
        while len(stmt) > 2 and is_upper_macro(stmt[0].text) and stmt[1].text == '(':
            q = match_close(stmt, 1, '(', ')')
            if q + 1 < len(stmt) and stmt[q + 1].line > stmt[q].line and \
                    stmt[q + 1].text in ('namespace', 'class', 'struct', 'template', 'extern'):
                del stmt[:q + 1]
            else:
                break
        first = stmt[0].text
        if first == 'namespace' or (first == 'extern' and len(stmt) == 2 and stmt[1].kind == 'str'):
            end = self.walk(k + 1, None, True)
            return 'ns', end, None
        fs = function_shape(stmt)
        if fs is not None:
            init = fs[3]
            if init is not None:
                prev = code[k - 1].text
                if is_ident(prev) or prev == '>':
                    return None
            end = match_close(code, k, '{', '}')
            if not has_pp:
                self.function(stmt, fs, cls, cls_tagged, aux_start)
            return 'function', end, None
        cs = class_shape(stmt)
        if cs is not None:
            kw, name, is_typedef, shape = cs
            item = None
            inner = None
            tagged = False
            if shape == 'named' or (shape == 'anonymous' and is_typedef):
                if cls is not None and not cls_tagged:
                    shape = 'skip'
            if shape == 'named' and not has_pp:
                full = name if cls is None else cls + '::' + name
                inner = full
                if full in self.opts['leave']:
                    tagged = False
                else:
                    item = self.klass(stmt, full, is_typedef)
                    tagged = item is not None
            elif shape == 'anonymous' and is_typedef and cls is None and not has_pp:
                item = self.klass(stmt, None, True)
                tagged = item is not None
            end = self.walk(k + 1, inner, tagged) if inner else self.skip_class(k)
            if item is not None:
                item['end_offset'] = code[min(end, len(code) - 1)].end
                if is_typedef:
                    item['typedef_pending'] = True
            return 'class', end, item
        end = match_close(code, k, '{', '}')
        if first in ('enum', 'union') or any(t.text == '=' for t in stmt) or (
                first == 'typedef' and stmt[1].text in ('enum', 'union')):
            return 'other', end, None
        return 'block', end, None

    def skip_class(self, k):
        return match_close(self.code, k, '{', '}')

    def tok_line(self, t):
        return t.line

    def typedef_name(self, item, stmt):
        item.pop('typedef_pending', None)
        try:
            i = max(j for j, t in enumerate(stmt) if t.text == '}')
        except ValueError:
            return
        names = [t.text for t in stmt[i + 1:] if is_ident(t.text)]
        if not names:
            return
        if item['name'] is None:
            item['name'] = names[0]
            item['anonymous'] = True
            self.fix_comment_name(item, names[0])
        else:
            item['typedef'] = names[0]

    def fix_comment_name(self, item, name):
        off, text = self.inserts[item['insert']]
        self.inserts[item['insert']] = (off, text.replace('*@@ ?:', '*@@ %s:' % name, 1))

    # --- declarations -----------------------------------------------------
    def place(self, first, aux_start):
        """The token before which the comment goes, or None."""
        at = first
        if aux_start is not None and not self.comments_between(aux_start.start, first.start) \
                and self.first_on_line(aux_start):
            at = aux_start
        if not self.first_on_line(at):
            return None
        ln = self.line_start(at.start)
        if ln in self.taken_lines:
            return None
        # a comment right above must not be a tagged one already
        self.taken_lines.add(ln)
        return at

    def klass(self, stmt, name, is_typedef):
        at = self.place(stmt[0], None)
        if at is None:
            return None
        head_comments = self.comments_between(stmt[0].start, stmt[-1].end)
        item = {
            'file': self.rel, 'kind': 'class', 'name': name,
            'head': [t.text for t in stmt] + ['{'],
            'comment_offset': self.line_start(at.start),
            'decl_offset': stmt[0].start,
            'head_comment': bool(head_comments),
        }
        ins = len(self.inserts)
        self.add_comment(at, name or '?', 'the %s of %s.' % (
            'structure' if any(t.text == 'struct' for t in stmt) else 'class',
            os.path.basename(self.rel)))
        item['insert'] = ins
        self.items.append(item)
        return item

    def function(self, stmt, fs, cls, cls_tagged, aux_start, proto=False):
        if proto:
            fs = function_shape(stmt)
            if fs is None:
                return
        s, po, pc, init = fs
        if any(t.text == 'friend' for t in stmt[:po]):
            return
        if s == strip_template(stmt) and is_upper_macro(stmt[s].text) and po == s + 1:
            return      # a macro that makes a function (TEST(Suite, Name) {)
        name_toks = stmt[s:po]
        name = ''.join(t.text if not (is_ident(t.text) and i > 0 and is_ident(name_toks[i - 1].text))
                       else ' ' + t.text for i, t in enumerate(name_toks))
        if cls is not None and '::' not in name:
            qual = cls + '::' + name
        else:
            qual = name
        end = init if init is not None else len(stmt)
        decl = stmt[:end]
        at = self.place(stmt[0], aux_start)
        if at is None:
            return
        head_comments = self.comments_between(stmt[0].start, stmt[end - 1].end)
        block_in_head = any(c.text.startswith('/*') for c in head_comments)
        params = []
        inner = stmt[po + 1:pc]
        parts = split_top(inner) if inner else []
        ends = {}
        for idx, p in enumerate(parts):
            if p:
                ends.setdefault(p[-1].line, idx)
                ends[p[-1].line] = idx
        for idx, p in enumerate(parts):
            params.append({'text': [t.text for t in p], 'name': param_name(p), 'comment': None})
        for line, idx in sorted(ends.items()):
            p = parts[idx]
            last = p[-1]
            le = self.line_end(last.start)
            on_line = [c for c in self.comments if last.end <= c.start < le + 1 and c.line == last.line]
            if idx == len(parts) - 1:
                pname = params[idx]['name'] or 'the last one'
            else:
                pname = params[idx]['name'] or '#%d' % (idx + 1)
            if on_line:
                c = on_line[0]
                if c.text.startswith('//'):
                    text = ' '.join(c.text[2:].split())
                    params[idx]['comment'] = text
                    params[idx]['existing'] = True
                continue
            if self.src[le - 1:le] == '\\':
                continue
            text = 'in: parameter %s' % pname
            self.inserts.append((le, '    // ' + text))
            params[idx]['comment'] = text
        item = {
            'file': self.rel, 'kind': 'prototype' if proto else 'function',
            'name': qual, 'written_name': name,
            'member_of': cls, 'member_of_tagged': cls_tagged if cls is not None else None,
            'decl': [t.text for t in decl],
            'template_len': strip_template(stmt),
            'params': params,
            'comment_offset': self.line_start(at.start),
            'decl_offset': stmt[0].start,
            'end_offset': stmt[end - 1].end,
            'head_comment': block_in_head,
        }
        self.add_comment(at, qual, 'the function %s of %s.' % (name, os.path.basename(self.rel)))
        self.items.append(item)

    def define(self, k, cls):
        t = self.code[k]
        m = DEFINE.match(t.text)
        if not m:
            return
        name, paren, rest = m.group(1), m.group(2), m.group(3)
        value = rest
        if paren:
            close = rest.find(')')
            value = rest[close + 1:] if close >= 0 else ''
        value = re.sub(r'/\*.*?\*/|//.*', '', value).strip(' \t\\')
        if not value:
            return
        at = t
        prev = self.code[k - 1] if k > 0 else None
        if prev is not None and prev.kind == 'pp':
            g = IFNDEF.match(prev.text)
            if g and (g.group(1) or g.group(2)) == name and not self.comments_between(prev.end, t.start):
                at = prev
        if self.comments_between(at.start, t.start):
            return
        at = self.place(at, None)
        if at is None:
            return
        self.items.append({
            'file': self.rel, 'kind': 'define', 'name': name,
            'comment_offset': self.line_start(at.start), 'decl_offset': t.start,
            'end_offset': t.start + len(t.text.split('\n')[0]),
        })
        self.add_comment(at, name, 'the macro %s of %s.' % (name, os.path.basename(self.rel)))


def apply(src, inserts):
    out, last = [], 0
    for off, text in sorted(inserts, key=lambda x: x[0]):
        out.append(src[last:off])
        out.append(text)
        last = off
    out.append(src[last:])
    return ''.join(out)


def new_offset(inserts, off, before=True):
    """Where the original offset off lands in the tagged text."""
    return off + sum(len(t) for o, t in inserts if o < off or (before and o == off))


def line_of(text, off):
    return text.count('\n', 0, off) + 1


def tag_file(src_root, out_dir, rel, opts):
    raw = open(os.path.join(src_root, rel), 'rb').read()
    src = raw.decode('latin-1')
    tg = Tagger(src, rel, opts).run()
    head = '/*\n *@@sourcefile %s:\n *      %s, with comments added for the documenter.\n' % (
        os.path.basename(rel), rel)
    if rel in opts['headers']:
        head += ' *@@header "%s"\n' % opts['headers'][rel]
    head += ' */\n'
    tg.inserts.append((0, head))
    inserts = sorted(tg.inserts, key=lambda x: x[0])
    tagged = apply(src, inserts)
    # the file comment goes in front of everything at offset 0
    for it in tg.items:
        c = new_offset(inserts, it.pop('comment_offset'), before=False)
        it['comment_line'] = line_of(tagged, c)
        it['decl_line'] = line_of(tagged, new_offset(inserts, it.pop('decl_offset')))
        if 'end_offset' in it:
            it['end_line'] = line_of(tagged, new_offset(inserts, it.pop('end_offset')))
        it.pop('insert', None)
        it.pop('typedef_pending', None)
    path = os.path.join(out_dir, rel)
    os.makedirs(os.path.dirname(path) or '.', exist_ok=True)
    with open(path, 'wb') as f:
        f.write(tagged.encode('latin-1'))
    record = {'sha256': hashlib.sha256(raw).hexdigest(), 'inserts': inserts}
    return record, [it for it in tg.items if it.get('name')]


def main(argv):
    opts = {'prototypes': False, 'leave': set(), 'headers': {}}
    args = []
    i = 0
    while i < len(argv):
        a = argv[i]
        if a == '--prototypes':
            opts['prototypes'] = True
        elif a == '--leave-class':
            i += 1
            opts['leave'].add(argv[i])
        elif a == '--header':
            i += 1
            f, h = argv[i].split('=', 1)
            opts['headers'][f] = h
        else:
            args.append(a)
        i += 1
    if len(args) < 3:
        sys.stderr.write(__doc__)
        return 2
    src_root, out_dir, files = args[0], args[1], args[2:]
    manifest_path = os.path.join(out_dir, 'manifest.json')
    manifest = {'files': {}, 'items': []}
    if os.path.exists(manifest_path):
        manifest = json.load(open(manifest_path))
        manifest['items'] = [it for it in manifest['items'] if it['file'] not in files]
    for rel in list(files):
        if b'@@' in open(os.path.join(src_root, rel), 'rb').read():
            # its own @@ (in a comment or a string) would make pages of its own
            print('left out %s: it holds "@@" already' % rel)
            files.remove(rel)
            continue
        record, items = tag_file(src_root, out_dir, rel, opts)
        manifest['files'][rel] = record
        manifest['items'].extend(items)
    with open(manifest_path, 'w') as f:
        f.write('{"files": {\n')
        f.write(',\n'.join('%s: %s' % (json.dumps(k), json.dumps(v, sort_keys=True))
                           for k, v in sorted(manifest['files'].items())))
        f.write('},\n"items": [\n')
        f.write(',\n'.join(json.dumps(it, sort_keys=True) for it in manifest['items']))
        f.write(']}\n')
    n = sum(1 for it in manifest['items'] if it['file'] in files)
    print('tagged %d declarations in %d files' % (n, len(files)))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
