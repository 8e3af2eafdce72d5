#!/usr/bin/env python3
"""Tests of tag.py and check.py on a small tree that quillet documents right.

usage: check_test.py QUILLET

The tree is tagged with tag.py; check.py must pass it as quillet documents
it, and must report each fault of a table, made by editing one page (or the
output) after quillet ran, through a wrapper that stands in for quillet.
"""
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

SOURCE = '''\
#include <stdio.h>

#define RING_MAX 64

typedef struct _RING RING;

class Ring
{
    public:
        // the slots
        void Put(int iSlot,
                 int iValue)
        {
        }
};

int ringCopy(RING *pTo,
             const RING *pFrom)   // the source
{
    return 0;
}
'''

# The wrapper runs quillet, then changes the page whose title holds TITLE:
# the first match of OLD becomes NEW (DELETE removes the page, COPY writes
# it a second time); an empty TITLE puts NEW in front of the output.
WRAPPER = '''\
import os, re, subprocess, sys, glob
p = subprocess.run([os.environ['REAL_QUILLET']] + sys.argv[1:],
                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
out = p.stdout.decode('latin-1')
title, old, new = os.environ['MUTATION'].split('|')
if title == '':
    out = new + out
for page in glob.glob('HTML/x*.htm'):
    text = open(page, encoding='latin-1').read()
    if title and re.search('<title>[^<]*' + re.escape(title), text):
        if old == 'DELETE':
            os.remove(page)
        elif old == 'COPY':
            open(page.replace('.htm', 'F.htm'), 'w', encoding='latin-1').write(text)
        else:
            open(page, 'w', encoding='latin-1').write(text.replace(old, new, 1))
sys.stdout.write(out)
sys.exit(p.returncode)
'''

# (what is broken, MUTATION, a text the report must hold)
CASES = [
    ('nothing', '||', ' 0 violations'),
    ('a prototype loses a parameter', 'ringCopy|,\n             const RING * pFrom|',
     'prototype'),
    ('a prototype holds a comment', 'ringCopy|</pre>|  // the source</pre>',
     'the prototype holds a comment'),
    ('a qualifier is dropped', 'Put(int, int)|int iValue)|int iValue) const',
     'prototype'),
    ('a parameter comment is lost', 'ringCopy|the source|', 'parameter comment "the source"'),
    ('the class of a member', 'Put(int, int)|>Ring</A>|>API</A>', 'member of'),
    ('a member links elsewhere', 'Put(int, int)|<B>Member of:</B> <a href="|'
     '<B>Member of:</B> <a href="x', 'does not link'),
    ('a class under another name', 'Class Ring|Class Ring|Class API', 'documented as "Class API'),
    ('a page is missing', 'RING_MAX|DELETE|', 'lost without a diagnostic'),
    ('a page is written twice', 'RING_MAX|COPY|', 'is no tagged declaration'),
    ('code left raw', 'ringCopy|RING *|RING<x> *', 'is not escaped'),
    ('an ampersand left raw', 'ringCopy|RING *|RING &pX', 'is not escaped'),
    ('a warning outside the -W form', '||--> Warning: odd\n',
     'not in the FILE:LINE form'),
    ('a name with its parameter cut', 'ringCopy|ringCopy(RING *, const RING *)|ringCopy(RING *)',
     'the name lists 1 parameter types'),
]


def run(cmd, env=None):
    p = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env)
    return p.returncode, p.stdout.decode('latin-1')


def main(argv):
    quillet = os.path.abspath(argv[1])
    tmp = tempfile.mkdtemp(prefix='realcode-test-')
    failures = 0
    try:
        src = os.path.join(tmp, 'src')
        os.makedirs(src)
        with open(os.path.join(src, 'ring.cpp'), 'w') as f:
            f.write(SOURCE)
        lib = os.path.join(tmp, 'ring')
        rc, out = run([sys.executable, os.path.join(HERE, 'tag.py'), src, lib, 'ring.cpp'])
        if rc != 0 or 'tagged 4 declarations' not in out:
            print('FAIL: tag.py: %s' % out)
            return 1
        tagged = open(os.path.join(lib, 'ring.cpp')).read()
        for line in SOURCE.split('\n'):
            if line and not any(t.startswith(line) for t in tagged.split('\n')):
                print('FAIL: tag.py changed the line %r' % line)
                failures += 1
        wrapper = os.path.join(tmp, 'quillet')
        with open(wrapper, 'w') as f:
            f.write('#!%s\n%s' % (sys.executable, WRAPPER))
        os.chmod(wrapper, 0o755)
        for what, mutation, expect in CASES:
            env = dict(os.environ, REAL_QUILLET=quillet, MUTATION=mutation)
            rc, out = run([sys.executable, os.path.join(HERE, 'check.py'), wrapper, lib], env)
            want_rc = 0 if what == 'nothing' else 1
            if rc != want_rc or expect not in out:
                print('FAIL: %s: exit code %d, report:\n%s' % (what, rc, out))
                failures += 1
        # a changed byte of code is found
        with open(os.path.join(lib, 'ring.cpp'), 'a') as f:
            f.write(' ')
        env = dict(os.environ, REAL_QUILLET=quillet, MUTATION='||')
        rc, out = run([sys.executable, os.path.join(HERE, 'check.py'), wrapper, lib], env)
        if rc != 1 or 'no longer the original' not in out:
            print('FAIL: a changed byte: %s' % out)
            failures += 1
    finally:
        shutil.rmtree(tmp, ignore_errors=True)
    print('%d of %d cases failed' % (failures, len(CASES) + 1))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
