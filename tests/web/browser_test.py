"""The pages of quillet -S in a real browser: headless Chromium loads the
start page, a function page and the search page of the example project from
file://, a query is typed key by key, the listed matches are compared with
the ranking rules (whole name, then prefix, then anywhere; case-insensitive;
page order within a rank), and Enter must open the first match. The search
box of an ordinary page must open the search page with its text. The
stylesheet must reach the pages, with its dark and print variants.

Screenshots go to BUILD_DIR/screenshots, which "make demo" names.

usage: browser_test.py SOURCE_DIR BUILD_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append("%s:\n  expected %r\n  actual   %r" % (what, expected, actual))


def results(browser):
    """The listed matches as (name, kind, file, page)."""
    return [tuple(r) for r in browser.evaluate(
        "[...document.querySelectorAll('#ql-results li')].map(li => ["
        " li.querySelector('a').textContent,"
        " li.querySelector('.ql-kind').textContent,"
        " (li.querySelector('.ql-file') || {textContent: ''}).textContent,"
        " li.querySelector('a').getAttribute('href')])")]


def page_of(browser, index_url, name):
    """The page file that an index page links for name."""
    browser.open(index_url)
    return browser.evaluate(
        "(([...document.querySelectorAll('a')].find(a => a.textContent === %r)) || {})"
        ".getAttribute?.('href') || null" % name)


def main():
    source, build = sys.argv[1], os.path.abspath(sys.argv[2])
    if not cdp.find_chromium():
        print("FAIL: chromium is not installed (make test-deps installs it)")
        return 1
    shots = os.path.join(build, "screenshots")
    os.makedirs(shots, exist_ok=True)
    work = tempfile.mkdtemp(prefix="quillet-web-")
    try:
        project = os.path.join(work, "project")
        shutil.copytree(os.path.join(source, "examples", "project"), project)
        env = dict(os.environ, LC_ALL="C", TZ="UTC", SOURCE_DATE_EPOCH="1767225600")
        subprocess.run([os.path.join(build, "quillet", "quillet"), "-v0", "-S", "-H",
                        "-iinclude", "*.c", "*.cpp"], cwd=project, env=env, check=True,
                       stdout=subprocess.DEVNULL)
        html = "file://" + os.path.join(project, "HTML") + "/"
        with cdp.Browser() as browser:
            run(browser, html, shots)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failures:
        print("FAIL:\n" + "\n".join(failures))
        return 1
    print("ok: start page, function page and search page in Chromium; screenshots in " + shots)
    return 0


def run(browser, html, shots):
    # The start page: stylesheet, navigation line with the search box.
    browser.open(html + "index.htm")
    check("start page: text width of the stylesheet",
          browser.evaluate("getComputedStyle(document.body).maxWidth"), "832px")
    check("start page: navigation line",
          browser.evaluate("[...document.querySelectorAll('nav.ql-top a')].map(a => a.getAttribute('href'))"),
          ["index.htm", "index1.htm", "index2.htm", "index3.htm", "index4.htm", "index5.htm",
           "index6.htm", "index7.htm", "index8.htm", "search.htm"])
    check("start page: its own entry marked",
          browser.evaluate("document.querySelector('nav.ql-top a.ql-here').getAttribute('href')"),
          "index.htm")
    browser.screenshot(os.path.join(shots, "start-page.png"))

    # A member function's page: breadcrumb, prototype box, marked "Member of".
    area = page_of(browser, html + "index4.htm", "Square::Area()")
    square = page_of(browser, html + "index5.htm", "Square")
    if not area or not square:
        failures.append("the indices link no Square::Area() or Square")
        return
    browser.open(html + area)
    check("function page: title", browser.evaluate("document.title.trim()"),
          "Function Square::Area()")
    check("function page: breadcrumb",
          browser.evaluate("document.querySelector('nav.ql-path').textContent"),
          "Graphics > Shapes > Square > Square::Area()")
    check("function page: breadcrumb's class link",
          browser.evaluate("[...document.querySelectorAll('nav.ql-path a')].pop().getAttribute('href')"),
          square)
    check("function page: prototype in a monospace box",
          browser.evaluate("(s => [s.fontFamily.includes('monospace'), s.borderTopStyle])"
                           "(getComputedStyle(document.querySelector('pre')))"),
          [True, "solid"])
    member = ("[...document.querySelectorAll('p')].find(p => p.textContent.startsWith('Member of:'))")
    overrides = ("[...document.querySelectorAll('p')].find(p => p.textContent === 'Overrides:')"
                 ".nextElementSibling")
    returns = ("[...document.querySelectorAll('p')].find(p => p.textContent.startsWith('Returns:'))")
    mark = "rgb(154, 77, 0)"
    check("function page: 'Member of' marked",
          browser.evaluate("getComputedStyle(%s).borderLeftColor" % member), mark)
    check("function page: the overridden functions marked",
          browser.evaluate("getComputedStyle(%s).borderLeftColor" % overrides), mark)
    check("function page: 'Returns' not marked",
          browser.evaluate("getComputedStyle(%s).borderLeftStyle" % returns), "none")
    browser.screenshot(os.path.join(shots, "function-page.png"))
    browser.call("Emulation.setEmulatedMedia",
                 features=[{"name": "prefers-color-scheme", "value": "dark"}])
    check("function page, dark: background",
          browser.evaluate("getComputedStyle(document.body).backgroundColor"), "rgb(22, 25, 29)")
    browser.screenshot(os.path.join(shots, "function-page-dark.png"))
    browser.call("Emulation.setEmulatedMedia", media="print", features=[])
    check("function page, print: no navigation",
          browser.evaluate("getComputedStyle(document.querySelector('nav.ql-top')).display"), "none")
    browser.call("Emulation.setEmulatedMedia", media="", features=[])

    # The page's search box is a plain form that opens the search page.
    browser.evaluate("document.querySelector('nav.ql-top input[name=q]').focus()")
    browser.type_text("square")
    browser.press_enter()
    browser.wait_event("Page.loadEventFired")
    check("search box: address", browser.evaluate("location.search"), "?q=square")
    check("search box: matches, whole name before prefix",
          [r[:3] for r in results(browser)],
          [("Square", "class", "shapes.cpp"), ("Square::Area()", "function", "shapes.cpp")])

    # The search page, typed into key by key.
    browser.open(html + "search.htm")
    browser.evaluate("document.getElementById('ql-query').focus()")
    browser.type_text("AREA")
    found = results(browser)
    check("typed query: matches",
          [r[:3] for r in found],
          [("Shape::Area()", "function", "shapes.cpp"),
           ("Rectangle::Area()", "function", "shapes.cpp"),
           ("Square::Area()", "function", "shapes.cpp"),
           ("TotalArea(const Canvas *)", "function", "shapes.cpp")])
    check("typed query: count", browser.evaluate("document.getElementById('ql-count').textContent"),
          "4 matches.")
    browser.screenshot(os.path.join(shots, "search-page.png"))
    shape_area = page_of(browser, html + "index4.htm", "Shape::Area()")
    check("typed query: first match's page", found[0][3] if found else None, shape_area)
    browser.open(html + "search.htm")
    browser.evaluate("document.getElementById('ql-query').focus()")
    browser.type_text("area")
    browser.press_enter()
    browser.wait_event("Page.loadEventFired")
    check("Enter: opens the first match", browser.evaluate("document.title.trim()"),
          "Function Shape::Area()")
    check("Enter: its address", browser.evaluate("location.pathname.split('/').pop()"), shape_area)

    # A query in the address lists at once: every kind of entry, ranked.
    browser.open(html + "search.htm?q=ring")
    check("address query: matches", [r[:3] for r in results(browser)], [
        ("RING", "typedef", "include/ringbuf.h"),
        ("ringbuf.c", "source file", "ringbuf.c"),
        ("ringInit(PRING, unsigned char *, size_t)", "function", "ringbuf.c"),
        ("ringWrite(PRING, const void *, size_t)", "function", "ringbuf.c"),
        ("ringRead(PRING, void *, size_t)", "function", "ringbuf.c"),
        ("ringPeek(const RING *)", "function", "ringbuf.c"),
        ("ringbuf.h", "source file", "include/ringbuf.h"),
        ("RING_MIN_SIZE", "define", "include/ringbuf.h"),
        ("RING_IS_EMPTY", "define", "include/ringbuf.h"),
        ("Ring buffers", "category", ""),
        ("full ring", "glossary entry", "ringbuf.c"),
        ("_RING", "class", "include/ringbuf.h")])
    browser.open(html + "search.htm?q=nosuchname")
    check("address query without match: list", results(browser), [])
    check("address query without match: text",
          browser.evaluate("document.getElementById('ql-count').textContent"),
          "No name contains \u201cnosuchname\u201d.")


if __name__ == "__main__":
    sys.exit(main())
