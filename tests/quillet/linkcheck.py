#!/usr/bin/env python3
"""Checks the links of a folder of documenter pages.

usage: linkcheck.py [--reachable] DIR [MIN_PAGES]

Every file DIR/*.htm is read with a real HTML parser; every href of an <a>
tag must name a page that exists in DIR (pages link each other by bare file
names), and at least MIN_PAGES pages must exist. With --reachable, every
page must also be reachable from index.htm by following links (not so for
runs that leave headers or uncategorised glossary entries unlisted).
Prints each problem and exits 1 if there is one.
"""
import os
import sys
from html.parser import HTMLParser


class LinkCollector(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []

    def handle_starttag(self, tag, attrs):
        if tag == "a":
            for name, value in attrs:
                if name == "href":
                    self.links.append(value)


def page_links(path):
    parser = LinkCollector()
    with open(path, encoding="cp850") as f:
        parser.feed(f.read())
    parser.close()
    return parser.links


def main():
    args = sys.argv[1:]
    reachable = "--reachable" in args
    args = [a for a in args if a != "--reachable"]
    folder = args[0]
    min_pages = int(args[1]) if len(args) > 1 else 1
    pages = sorted(n for n in os.listdir(folder) if n.endswith(".htm"))
    problems = []
    if len(pages) < min_pages:
        problems.append("only %d pages, expected at least %d" % (len(pages), min_pages))
    links = {}
    for name in pages:
        links[name] = page_links(os.path.join(folder, name))
        for target in links[name]:
            if not target:
                problems.append("%s: empty link" % name)
            elif "/" in target or "\\" in target:
                problems.append("%s: link %r is not a bare file name" % (name, target))
            elif target not in links and not os.path.isfile(os.path.join(folder, target)):
                problems.append("%s: link %r names no page" % (name, target))
    if "index.htm" not in links:
        problems.append("index.htm is missing")
    elif reachable:
        seen = {"index.htm"}
        todo = ["index.htm"]
        while todo:
            for target in links.get(todo.pop(), []):
                if target in links and target not in seen:
                    seen.add(target)
                    todo.append(target)
        for name in pages:
            if name not in seen:
                problems.append("%s: not reachable from index.htm" % name)
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
