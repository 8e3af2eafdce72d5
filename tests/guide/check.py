#!/usr/bin/env python3
"""Runs every example of docs/guide.md and compares what the guide shows.

The guide marks each code block it quotes with an HTML comment on the line
before the block's opening fence:

    <!-- run: EXAMPLE -->            the quillet command line of the example
                                     (EXAMPLE:LABEL names a further run of
                                     the same folder)
    <!-- file: EXAMPLE/NAME -->      the whole file examples/guide/EXAMPLE/NAME
    <!-- excerpt: EXAMPLE/NAME -->   whole lines of that file, in one piece
    <!-- page: EXAMPLE PATH -->      whole lines of the file PATH that the run
                                     of EXAMPLE writes (HTML/xf000000.htm)
    <!-- stdout: EXAMPLE -->         whole lines of the run's standard output

Each run works in a fresh copy of examples/guide/EXAMPLE, with the
programs of the build and the date fixed by SOURCE_DATE_EPOCH. Every file
under examples/guide must be quoted, and every example must have a run.

usage: check.py SOURCE_DIR BUILD_DIR
"""
import os
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

MARKER = re.compile(r'^<!-- (run|file|excerpt|page|stdout): (\S+)(?: (\S+))? -->$')
FENCE = re.compile(r'^(```+|~~~+)')


def read_blocks(guide_path):
    """(kind, example-or-path, extra, text, line number) of every marked block."""
    lines = open(guide_path, encoding='utf-8').read().split('\n')
    blocks = []
    i = 0
    while i < len(lines):
        m = MARKER.match(lines[i])
        if not m:
            i += 1
            continue
        where = i + 1
        f = FENCE.match(lines[i + 1]) if i + 1 < len(lines) else None
        if not f:
            raise SystemExit('guide.md:%d: a marker without a code block' % where)
        body = []
        j = i + 2
        while j < len(lines) and lines[j] != f.group(1):
            body.append(lines[j])
            j += 1
        if j == len(lines):
            raise SystemExit('guide.md:%d: code block not closed' % where)
        blocks.append((m.group(1), m.group(2), m.group(3), body, where))
        i = j + 1
    return blocks


def contains_lines(haystack, needle):
    """True if the list needle is a contiguous run of the list haystack."""
    n = len(needle)
    return any(haystack[k:k + n] == needle for k in range(len(haystack) - n + 1))


def show_diff(want, got):
    import difflib
    return '\n'.join(difflib.unified_diff(want, got, 'guide', 'actual', lineterm=''))


def main():
    src, build = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    guide = os.path.join(src, 'docs', 'guide.md')
    examples = os.path.join(src, 'examples', 'guide')
    blocks = read_blocks(guide)
    failures = []

    runs = {}
    for kind, name, _, body, where in blocks:
        if kind == 'run':
            if name in runs:
                failures.append('guide.md:%d: second run for %s' % (where, name))
            runs[name] = (body, where)

    env = dict(os.environ, LC_ALL='C', TZ='UTC', SOURCE_DATE_EPOCH='1767225600')
    env['PATH'] = os.pathsep.join(
        [os.path.join(build, p) for p in ('quillet', 'marlin', 'fettle')] + [env.get('PATH', '')])
    tmp = tempfile.mkdtemp()
    results = {}
    try:
        for name, (body, where) in sorted(runs.items()):
            folder = os.path.join(examples, name.split(':')[0])
            if not os.path.isdir(folder):
                failures.append('guide.md:%d: no folder examples/guide/%s' % (where, name))
                continue
            if len(body) != 1 or shlex.split(body[0])[:1] != ['quillet']:
                failures.append('guide.md:%d: a run is one quillet command line' % where)
                continue
            work = os.path.join(tmp, name.replace(':', '_'))
            shutil.copytree(folder, work)
            proc = subprocess.run(shlex.split(body[0]), cwd=work, env=env,
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
            if proc.returncode != 0:
                failures.append('guide.md:%d: %s ended with exit code %d' %
                                (where, body[0], proc.returncode))
            results[name] = (work, proc.stdout.decode('latin-1'))

        quoted = set()
        for kind, name, extra, body, where in blocks:
            if kind == 'run':
                continue
            if kind in ('file', 'excerpt'):
                path = os.path.join(examples, name)
                quoted.add(os.path.normpath(path))
                if not os.path.isfile(path):
                    failures.append('guide.md:%d: no file examples/guide/%s' % (where, name))
                    continue
                text = open(path, encoding='latin-1').read()
                if not text.endswith('\n'):
                    failures.append('examples/guide/%s: no line end at the end' % name)
                lines = text.split('\n')[:-1]
                ok = lines == body if kind == 'file' else contains_lines(lines, body)
                label = 'examples/guide/%s' % name
            else:
                if name not in results:
                    failures.append('guide.md:%d: example %s has no run' % (where, name))
                    continue
                work, stdout = results[name]
                if kind == 'stdout':
                    lines = stdout.split('\n')
                    label = 'standard output of %s' % name
                else:
                    path = os.path.join(work, extra or '')
                    if not extra or not os.path.isfile(path):
                        failures.append('guide.md:%d: %s wrote no %s' % (where, name, extra))
                        continue
                    lines = open(path, encoding='latin-1').read().split('\n')
                    label = '%s of %s' % (extra, name)
                ok = contains_lines(lines, body)
            if not ok:
                failures.append('guide.md:%d: the block is not in %s:\n%s' %
                                (where, label, show_diff(body, lines)))

        for root, _, files in os.walk(examples):
            for f in files:
                path = os.path.normpath(os.path.join(root, f))
                if path not in quoted:
                    failures.append('%s is not quoted in the guide' % os.path.relpath(path, src))
        run_folders = {name.split(':')[0] for name in runs}
        for name in sorted(os.listdir(examples)):
            if name not in run_folders:
                failures.append('examples/guide/%s has no run in the guide' % name)
    finally:
        shutil.rmtree(tmp)

    for f in failures:
        print('FAIL: ' + f)
    if not failures:
        print('ok: %d blocks of the guide, %d runs' % (len(blocks), len(runs)))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
