"""A small scanner of C and C++ text, shared by tag.py and check.py.

It knows enough of the language to find where declarations start and end:
comments, string and character literals (raw strings too), preprocessor
lines, identifiers, numbers and single punctuation characters.
"""

KEYWORD_STARTS = {
    'if', 'for', 'while', 'switch', 'return', 'do', 'else', 'case', 'goto',
    'namespace', 'enum', 'union', 'using', 'static_assert', 'friend',
    'typedef', 'delete', 'new', 'throw', 'sizeof', 'break', 'continue',
}
NOT_A_NAME = {
    '__attribute__', 'alignas', 'decltype', 'noexcept', 'throw', '__declspec',
    'sizeof', 'alignof', 'typeof', '__typeof__', 'static_assert', 'if',
    'while', 'for', 'switch', 'return', 'defined', '__asm__', 'asm',
    'requires', 'operator',
}
QUALIFIERS = {'const', 'volatile', 'noexcept', 'override', 'final', 'throw',
              '&', '&&', 'mutable'}


class Tok:
    __slots__ = ('kind', 'text', 'start', 'end', 'line')

    def __init__(self, kind, text, start, end, line):
        self.kind, self.text, self.start, self.end, self.line = kind, text, start, end, line

    def __repr__(self):
        return '%s:%r@%d' % (self.kind, self.text, self.line)


def is_ident(text):
    return bool(text) and (text[0].isalpha() or text[0] == '_')


def tokenize(src):
    """Every token of the text: kinds id, num, str, punct, comment, pp."""
    toks = []
    i, n, line = 0, len(src), 1
    at_line_start = True
    while i < n:
        c = src[i]
        if c == '\n':
            line += 1
            i += 1
            at_line_start = True
            continue
        if c in ' \t\r\f\v':
            i += 1
            continue
        if c == '\\' and i + 1 < n and src[i + 1] == '\n':
            i += 2
            line += 1
            continue
        start, sline = i, line
        if c == '/' and src.startswith('/*', i):
            j = src.find('*/', i + 2)
            j = n if j < 0 else j + 2
            toks.append(Tok('comment', src[i:j], i, j, sline))
            line += src.count('\n', i, j)
            i = j
            continue
        if c == '/' and src.startswith('//', i):
            j = i
            while True:
                k = src.find('\n', j)
                if k < 0:
                    k = n
                    break
                if src[k - 1] == '\\':
                    j = k + 1
                    continue
                break
            toks.append(Tok('comment', src[i:k], i, k, sline))
            line += src.count('\n', i, k)
            i = k
            continue
        if c == '#' and at_line_start:
            j = i
            while j < n:
                if src[j] == '\n':
                    if src[j - 1] == '\\':
                        j += 1
                        continue
                    break
                if src.startswith('/*', j):
                    k = src.find('*/', j + 2)
                    j = n if k < 0 else k + 2
                    continue
                if src.startswith('//', j):
                    k = src.find('\n', j)
                    j = n if k < 0 else k
                    continue
                j += 1
            toks.append(Tok('pp', src[i:j], i, j, sline))
            line += src.count('\n', i, j)
            i = j
            continue
        at_line_start = False
        if c.isalpha() or c == '_':
            j = i + 1
            while j < n and (src[j].isalnum() or src[j] == '_'):
                j += 1
            word = src[i:j]
            if j < n and src[j] == '"' and word in ('R', 'u8R', 'uR', 'UR', 'LR'):
                k = src.find('(', j)
                delim = src[j + 1:k]
                e = src.find(')' + delim + '"', k)
                e = n if e < 0 else e + len(delim) + 2
                toks.append(Tok('str', src[i:e], i, e, sline))
                line += src.count('\n', i, e)
                i = e
                continue
            if j < n and src[j] in '"\'' and word in ('L', 'u', 'U', 'u8'):
                i = j
                c = src[i]
            else:
                toks.append(Tok('id', word, i, j, sline))
                i = j
                continue
        if c.isdigit() or (c == '.' and i + 1 < n and src[i + 1].isdigit()):
            j = i + 1
            while j < n and (src[j].isalnum() or src[j] in "._'" or
                             (src[j] in '+-' and src[j - 1] in 'eEpP')):
                j += 1
            toks.append(Tok('num', src[i:j], start, j, sline))
            i = j
            continue
        if c in '"\'':
            j = i + 1
            while j < n and src[j] != c and src[j] != '\n':
                j += 2 if src[j] == '\\' else 1
            j = min(j + 1, n)
            toks.append(Tok('str', src[start:j], start, j, sline))
            i = j
            continue
        toks.append(Tok('punct', c, i, i + 1, sline))
        i += 1
    return toks


def words(text):
    """The tokens of a text without comments, as strings (for comparisons)."""
    return [t.text for t in tokenize(text) if t.kind not in ('comment',)]


def match_close(toks, i, open_ch, close_ch):
    """Index of the token that closes the bracket at toks[i]."""
    depth = 0
    for j in range(i, len(toks)):
        t = toks[j].text
        if toks[j].kind != 'punct':
            continue
        if t == open_ch:
            depth += 1
        elif t == close_ch:
            depth -= 1
            if depth == 0:
                return j
    return len(toks) - 1


def split_top(toks, sep=','):
    """Split a token list at top-level separators ((), [], {}, <> nested)."""
    parts, cur, depth, angle = [], [], 0, 0
    for t in toks:
        x = t.text if hasattr(t, 'text') else t
        if x in '([{':
            depth += 1
        elif x in ')]}':
            depth -= 1
        elif x == '<' and depth == 0:
            angle += 1
        elif x == '>' and depth == 0 and angle > 0:
            angle -= 1
        if x == sep and depth == 0 and angle == 0:
            parts.append(cur)
            cur = []
        else:
            cur.append(t)
    parts.append(cur)
    return parts
