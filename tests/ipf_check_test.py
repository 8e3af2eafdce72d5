#!/usr/bin/env python3
"""Shows that tests/ipf_check.py passes a sound book and catches each rule:
small bad IPFs, each of which must give faults of the rule named beside it
and of no other."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ipf_check  # noqa: E402


def book(body, head=":h1 res=1.Top\n:p.\n", toc="123456"):
    """An IPF document around a body, after a first heading."""
    return (":userdoc.\n:docprof toc=%s.\n.* comment: with a raw colon & amp\n"
            ":title.Book &colon. one\n%s%s\n:euserdoc." % (toc, head, body))


# Every construct the converter writes, nested the way the rules allow.
GOOD = book("""Text with &amp. &colon. &per. and a <b> of its own.
:ul compact.:li.
a
:ul compact.:li.
b
:eul.
:lp.
after the inner list:li.
c
:eul.
:p.
:ol compact.:li.
x
:dl compact break=all.
:dt.term
:dd.description
:dt.term
:dd.
:edl.
:eol.
:dl compact break=all.
:edl.
:lines align=center.
Click&colon.
:link reftype=launch object='netscape.exe' data='http://a.org/x.y?a=1&b'.
http&colon.//a.org/
:elink.:elines.
:link reftype=hd res=2.two:elink. :link reftype=hd res=7 auto dependent.
:link reftype=hd refid=12 database='app.hlp'.panel:elink.
:artwork name='pic.bmp' runin align=left.
:artlink.
:link reftype=hd res=6.
:eartlink.
:cgraphic.
code
:ecgraphic.:hp2.bold:ehp2. :font facename='Courier' size=18x12.c:font facename=default size=0x0.
.br
:h2 res=2 group=2 x=30% width=70%.Function A&colon.&colon.B(int &amp.)
:h3 res=3.three
:h4 res=4.four
:h5 res=5.five
:h6 res=6.six
:h2 res=7.seven
:h1 group=99 x=right width=30%.Resources
:h2 res=8 group=98 x=right y=bottom width=60% height=40%.http&colon.//a.org/""")

BAD = [
    ("nesting", book(":ul compact.:li.\na\n")),
    ("nesting", book(":ul compact.:li.\na\n:eol.")),
    ("nesting", book(":ol compact.:li.\na\n:eul.\n:eol.")),
    ("nesting", book(":dl compact break=all.\n:dt.a\n:dd.b\n")),
    ("nesting", book(":lines align=center.\na\n:h2 res=2.b\n:elines.")),
    ("nesting", book(":link reftype=hd res=1.a")),
    ("nesting", book("a:elink.")),
    ("list-item", book(":ul compact.:li.\na\n:p.\nb\n:eul.")),
    ("list-item", book(":ol compact.:li.\na\n:p.\nb\n:eol.")),
    ("list-item", book(":lp.\na")),
    ("list-item", book(":dl compact break=all.\n:dt.a\n:dd.b\n:li.\n:edl.")),
    ("list-item", book(":ul compact.:li.\n:dt.a\n:eul.")),
    ("dd-after-dt", book(":dl compact break=all.\n:dd.\n:edl.")),
    ("dd-after-dt", book(":dl compact break=all.\n:dt.a\n:dd.b\n:dd.c\n:edl.")),
    ("dd-after-dt", book(":dd.b")),
    ("p-in-lines", book(":lines align=center.\na\n:p.:link reftype=launch "
                        "object='x' data='y'.\nb\n:elink.:elines.")),
    ("heading-text", book(":h2 res=2.Function A::B()")),
    ("heading-text", book(":h2 res=2.Salt & pepper")),
    ("heading-text", book(":h2 res=2.Unknown &UNDEFINED;")),
    ("heading-text", book("", head=":title.A:B\n:h1 res=1.Top\n")),
    ("res", book(":h2 res=1.again")),
    ("res", book(":h2 res=0.zero")),
    ("res", book(":h2 res=-5.negative")),
    ("link-target", book(":link reftype=hd res=99.nowhere:elink.")),
    ("level", book(":h3 res=2.too deep")),
    ("level", book(":h2 res=2.a\n:h3 res=3.b\n:h4 res=4.c\n:h5 res=5.d\n"
                   ":h6 res=6.e\n:h7 res=7.f")),
    ("level", book(":h2 res=2.a\n:h3 res=3.b\n:h4 res=4.c\n:h5 res=5.d\n"
                   ":h6 res=6.e", toc="12345")),
    ("level", book("", head=":h2 res=1.first\n")),
    ("symbol", book("&nbsp; in the text")),
    ("symbol", book("&UNDEFINED; in the text")),
    ("tag", book("a:b in the text")),
    ("tag", book(":link reftype=hd res=1")),
]


class IpfCheckTest(unittest.TestCase):
    def test_sound_book_passes(self):
        self.assertEqual([], ipf_check.check_text("good.ipf", GOOD))
        self.assertEqual([], ipf_check.check_text(
            "crlf.ipf", GOOD.replace("\n", "\r\n")))

    def test_each_rule_is_caught(self):
        for rule, text in BAD:
            with self.subTest(rule=rule, text=text.split("\n", 5)[-1]):
                faults = ipf_check.check_text("bad.ipf", text)
                self.assertTrue(faults)
                for fault in faults:
                    self.assertIn(": %s: " % rule, fault)

    def test_rule_table_covers_every_rule(self):
        documented = {line.split()[0] for line in
                      ipf_check.__doc__.split("\n\n")[3].splitlines()
                      if line[:3].strip()}
        self.assertEqual(documented, {rule for rule, _ in BAD})

    def test_command_line(self):
        import subprocess
        import tempfile
        script = os.path.join(os.path.dirname(os.path.abspath(__file__)),
                              "ipf_check.py")
        with tempfile.TemporaryDirectory() as tmp:
            good, bad = os.path.join(tmp, "good.ipf"), os.path.join(tmp, "bad.ipf")
            with open(good, "w") as f:
                f.write(GOOD)
            with open(bad, "w") as f:
                f.write(BAD[0][1])
            run = subprocess.run([sys.executable, script, good],
                                 capture_output=True, text=True)
            self.assertEqual((0, ""), (run.returncode, run.stdout))
            run = subprocess.run([sys.executable, script, good, bad],
                                 capture_output=True, text=True)
            self.assertEqual(1, run.returncode)
            self.assertTrue(run.stdout.startswith(bad + ":"), run.stdout)


if __name__ == "__main__":
    unittest.main()
