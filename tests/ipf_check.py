#!/usr/bin/env python3
"""Checks the structure of IPF source files as the IPF compiler reads them.

usage: tests/ipf_check.py FILE...

Prints one line per fault, "FILE:LINE: RULE: text", and exits with 1 when
there is any (2 when a file cannot be read). The rules, by name:

  tag          a ":" followed by a letter always begins a tag; the tag must
               be one the compiler knows and must end with "." on its line
  symbol       an "&" always begins a symbol: "&amp.", "&colon." or "&per."
  nesting      :ul./:eul., :ol./:eol., :dl./:edl. and :lines./:elines. are
               balanced and properly nested; :link./:elink. are balanced
               (automatic links and links inside :artlink. have no :elink.);
               nothing is left open at a heading or at :euserdoc.
  list-item    :li. and :lp. only directly inside :ul./:ol.; between the
               items of :ul./:ol. no :p. (the compiler ends the list there)
               and no :dt./:dd.
  dd-after-dt  :dt. and :dd. only directly inside :dl.; a :dd. follows a
               :dt. of its list, with no other :dd. between them
  p-in-lines   no :p. inside :lines.
  heading-text heading and title texts hold no ":" followed by a letter
               and no "&" that begins no symbol
  res          every heading's res= is a positive number, and no two
               headings have the same one
  link-target  every :link reftype=hd res=N. names the res of a heading
  level        heading levels 1 to 6, none more than one level below the
               heading before it (the first is level 1), none deeper than
               the levels the :docprof toc= lists
"""
import re
import sys

# The symbols the converter writes.
SYMBOLS = {"amp", "colon", "per"}

# Tags the compiler knows among those an IPF book of the converter holds.
KNOWN_TAGS = {
    "userdoc", "euserdoc", "docprof", "title", "p", "lp", "li", "ul", "eul",
    "ol", "eol", "dl", "edl", "dt", "dd", "lines", "elines", "link", "elink",
    "artwork", "artlink", "eartlink", "cgraphic", "ecgraphic", "font",
} | {"hp%d" % i for i in range(1, 10)} | {"ehp%d" % i for i in range(1, 10)}

LISTS = {"ul": "eul", "ol": "eol", "dl": "edl", "lines": "elines"}
CLOSERS = {v: k for k, v in LISTS.items()}

SYMBOL_RE = re.compile(r"&([A-Za-z0-9]+)\.")
HEADING_RE = re.compile(r"h([0-9]+)$")


class Checker:
    def __init__(self, name):
        self.name = name
        self.faults = []
        self.stack = []          # open lists: [kind, line, dl state]
        self.link_line = None    # line of the open text link
        self.in_artlink = False
        self.toc_levels = None   # levels of :docprof toc=, None if not given
        self.prev_level = 0
        self.heading_res = {}    # res -> line of its heading
        self.link_refs = []      # (res text, line) of :link reftype=hd res=

    def fault(self, line, rule, text):
        self.faults.append("%s:%d: %s: %s" % (self.name, line, rule, text))

    # -- texts ------------------------------------------------------------

    def check_symbol(self, text, pos, line, rule):
        s = SYMBOL_RE.match(text, pos)
        if not s or s.group(1) not in SYMBOLS:
            self.fault(line, rule, "\"&\" that begins no symbol: %r"
                       % text[pos:pos + 12])

    def check_symbols(self, text, line, rule):
        for m in re.finditer("&", text):
            self.check_symbol(text, m.start(), line, rule)

    def check_heading_text(self, text, line):
        for m in re.finditer(r":[A-Za-z]", text):
            self.fault(line, "heading-text", "raw \":\" in %r" % text)
        self.check_symbols(text, line, "heading-text")

    # -- tags -------------------------------------------------------------

    def close_all(self, line, where):
        for kind, opened, _ in reversed(self.stack):
            self.fault(line, "nesting", ":%s. of line %d still open at %s"
                       % (kind, opened, where))
        self.stack = []
        if self.link_line is not None:
            self.fault(line, "nesting", ":link. of line %d still open at %s"
                       % (self.link_line, where))
            self.link_line = None
        self.in_artlink = False

    def top(self):
        return self.stack[-1][0] if self.stack else None

    def heading(self, level, attrs, line):
        self.close_all(line, "a heading")
        if level < 1 or level > 6:
            self.fault(line, "level", "heading level %d" % level)
        elif level > self.prev_level + 1:
            self.fault(line, "level", "heading level %d after level %d"
                       % (level, self.prev_level))
        if self.toc_levels is not None and 1 <= level <= 6 \
                and str(level) not in self.toc_levels:
            self.fault(line, "level", "heading level %d is not in toc=%s"
                       % (level, self.toc_levels))
        self.prev_level = level
        m = re.search(r"(?:^|\s)res=(\S*)", attrs)
        if m:
            res = m.group(1)
            if not re.fullmatch(r"[0-9]+", res) or int(res) <= 0:
                self.fault(line, "res", "res=%s is no positive number" % res)
            elif int(res) in self.heading_res:
                self.fault(line, "res", "res=%s also on line %d"
                           % (res, self.heading_res[int(res)]))
            else:
                self.heading_res[int(res)] = line

    def tag(self, name, attrs, line):
        lname = name.lower()
        hm = HEADING_RE.match(lname)
        if hm:
            self.heading(int(hm.group(1)), attrs, line)
            return
        if lname not in KNOWN_TAGS:
            self.fault(line, "tag", "unknown tag :%s." % name)
            return
        top = self.top()
        if lname == "docprof":
            m = re.search(r"toc=([0-9]+)", attrs)
            if m:
                self.toc_levels = m.group(1)
        elif lname == "euserdoc":
            self.close_all(line, ":euserdoc.")
        elif lname in LISTS:
            self.stack.append([lname, line, None])
        elif lname in CLOSERS:
            if top != CLOSERS[lname]:
                self.fault(line, "nesting", ":%s. closes %s" % (
                    lname, ":%s. of line %d" % (top, self.stack[-1][1])
                    if top else "no open list"))
            else:
                self.stack.pop()
        elif lname in ("li", "lp"):
            if top not in ("ul", "ol"):
                self.fault(line, "list-item", ":%s. outside :ul./:ol. (in %s)"
                           % (lname, ":%s." % top if top else "no list"))
        elif lname == "p":
            if any(kind == "lines" for kind, _, _ in self.stack):
                self.fault(line, "p-in-lines", ":p. inside :lines.")
            elif top in ("ul", "ol"):
                self.fault(line, "list-item", ":p. between the items of :%s."
                           % top)
        elif lname in ("dt", "dd"):
            if top != "dl":
                rule = "list-item" if top in ("ul", "ol") else "dd-after-dt"
                self.fault(line, rule, ":%s. outside :dl. (in %s)"
                           % (lname, ":%s." % top if top else "no list"))
            elif lname == "dd" and self.stack[-1][2] != "dt":
                self.fault(line, "dd-after-dt", ":dd. without a :dt. before it")
            else:
                self.stack[-1][2] = lname
        elif lname == "link":
            m = re.search(r"reftype=hd\b.*?\bres=([^\s.]*)", attrs)
            if m:
                self.link_refs.append((m.group(1), line))
            if re.search(r"(?:^|\s)auto(?:\s|$)", attrs) or self.in_artlink:
                return
            if self.link_line is not None:
                self.fault(line, "nesting", ":link. inside the :link. of line %d"
                           % self.link_line)
            self.link_line = line
        elif lname == "elink":
            if self.link_line is None:
                self.fault(line, "nesting", ":elink. without an open :link.")
            self.link_line = None
        elif lname == "artlink":
            self.in_artlink = True
        elif lname == "eartlink":
            self.in_artlink = False

    # -- lines ------------------------------------------------------------

    def line(self, text, line):
        if text.startswith("."):
            return  # a control word (".br") or a comment (".*")
        i = 0
        while i < len(text):
            c = text[i]
            if c == "&":
                self.check_symbol(text, i, line, "symbol")
                i += 1
            elif c == ":" and i + 1 < len(text) and text[i + 1].isalpha():
                m = re.match(r":([A-Za-z][A-Za-z0-9]*)", text[i:])
                name = m.group(1)
                j = i + len(m.group(0))
                quote = None
                while j < len(text) and (quote or text[j] != "."):
                    if text[j] == "'":
                        quote = None if quote else "'"
                    j += 1
                if j >= len(text):
                    self.fault(line, "tag", "tag :%s without its \".\"" % name)
                    return
                attrs = text[i + len(m.group(0)):j]
                self.tag(name, attrs, line)
                i = j + 1
                if name.lower() == "title" or HEADING_RE.match(name.lower()):
                    self.check_heading_text(text[i:], line)
                    return
            else:
                i += 1

    def finish(self, line):
        self.close_all(line, "the end of the file")
        for res, ref_line in self.link_refs:
            if not res.isdigit() or int(res) not in self.heading_res:
                self.fault(ref_line, "link-target",
                           "link to res=%s, which no heading has" % res)


def check_text(name, text):
    """The faults of one IPF text (line ends LF or CR LF)."""
    checker = Checker(name)
    lines = text.replace("\r\n", "\n").split("\n")
    for number, line in enumerate(lines, 1):
        checker.line(line, number)
    checker.finish(len(lines))
    return checker.faults


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip().split("\n\n")[1], file=sys.stderr)
        return 2
    status = 0
    for path in argv[1:]:
        try:
            with open(path, "rb") as f:
                text = f.read().decode("latin-1")
        except OSError as e:
            print("%s: %s" % (path, e.strerror), file=sys.stderr)
            return 2
        faults = check_text(path, text)
        for fault in faults:
            print(fault)
        if faults:
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
