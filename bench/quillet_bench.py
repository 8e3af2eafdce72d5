#!/usr/bin/env python3
"""quillet's benchmark: every figure of its performance table, measured.

usage: bench/quillet_bench.py BUILD_DIR [ROUNDS]

Figures (each pair of compared commands runs interleaved, round by round,
with written data flushed by sync before every timed run; medians over the
rounds and the ratio of each pair within its round are printed):

  - quillet's whole run against Doxygen 1.9 on the same sources, at 10,000
    and 20,000 declarations of bench/quillet_gen.py (Doxygen is installed
    with apt-get when it is missing), with the Doxyfile below as it is and
    once more with NUM_PROC_THREADS=0 (Doxygen's own threads, one per
    processor), the three runs interleaved;
  - quillet's whole run against the floor writer (bench/floor_writer.cpp),
    which creates the same files with the same bytes, one open, write and
    close each, and against the create-only floor (floor_writer --empty:
    the same names made empty in a fresh folder, one open and close each,
    on one thread), at 10,000 to 200,000 declarations;
  - a run into the folder of an earlier run, after touching a source and
    after changing one comment, against a full run into an empty folder,
    at 20,000 and 100,000 declarations;
  - quillet's peak memory at 12,500 to 200,000 declarations against three
    times the size of the sources plus 64 MB (with BENCH_HUGE=1 also at
    1,000,000 declarations);
  - the doubling ratios of quillet (HTML and -C) from 12,500 to 100,000;
  - the doubling ratios of the three input shapes that used to grow faster
    than their input (bench/quillet_shapes.py): one comment line naming N
    declarations, a chain of N classes each overriding one method, a
    category path D levels deep.

ROUNDS defaults to 3 (BENCH_ROUNDS in the environment also sets it).
BENCH_ONLY, a comma-separated list of floor, rerun, doxygen, sizes, memory
and shapes, runs only those groups (all by default).

The load average of the machine is printed with every group of figures
and in the closing table: other work on a shared machine shows in every
figure (most in the ratios against Doxygen, which uses all processors).

Short runs: in runs of a few tens of milliseconds the start of the process
and the noise of a shared machine decide a doubling ratio, not the program.
The sizes of the shapes are therefore chosen so that one run takes at
least about 0.3 s (but for the HTML of the class chain, whose pages grow
with the square of the chain). And every sample of the size, doubling and
shape figures covers at least 1 s of runs: where one run is shorter (quillet
-C up to 100,000 declarations, for one), the sample is the mean of as many
back-to-back runs (each after its own sync) as a first, untimed run shows
are needed, so that the load of a shared machine evens out within each
sample. The number of runs per sample is printed with the medians.
"""
import os
import re
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MIN_SAMPLE = 1.0   # seconds that one timed sample covers at least
FLOOR_SIZES = (10000, 20000, 50000, 100000, 200000)
# The sizes of the memory figure; BENCH_HUGE=1 adds one million
# declarations (about 390 MB of sources and a few minutes per round).
MEMORY_SIZES = (200000,) + ((1000000,) if os.environ.get('BENCH_HUGE') == '1' else ())
ENV = dict(os.environ, LC_ALL='C', TZ='UTC', SOURCE_DATE_EPOCH='1767225600')


def timed(cmd, cwd):
    """Runs cmd in cwd after a sync; returns (seconds, peak RSS in KB).

    The peak comes from /usr/bin/time, whose own small image is all that
    the child holds before it starts the command (a child forked from this
    interpreter would count the interpreter's memory)."""
    os.sync()
    report = os.path.join(cwd, '..', 'time.txt')
    t0 = time.perf_counter()
    rc = subprocess.call(['/usr/bin/time', '-f', '%M', '-o', report, *cmd], cwd=cwd, env=ENV,
                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    t = time.perf_counter() - t0
    if rc != 0:
        sys.exit('%s failed with exit code %d' % (' '.join(cmd), rc))
    with open(report) as f:
        kb = int(f.read().split()[-1])
    return t, kb


def load():
    return 'load average %.2f %.2f %.2f' % os.getloadavg()


def masks(src):
    names = os.listdir(src)
    return [m for m, ext in (('*.c', '.c'), ('*.cpp', '.cpp'))
            if any(n.endswith(ext) for n in names)]


def tree_bytes(path):
    return sum(os.path.getsize(os.path.join(d, f))
               for d, _, fs in os.walk(path) for f in fs)


class Bench:
    def __init__(self, build, rounds, work):
        self.quillet = os.path.join(build, 'quillet', 'quillet')
        self.floor = os.path.join(build, 'bench', 'floor_writer')
        if not os.access('/usr/bin/time', os.X_OK):
            sys.exit('/usr/bin/time is needed for the memory figures')
        for exe in (self.quillet, self.floor):
            if not os.access(exe, os.X_OK):
                sys.exit('no %s' % exe)
        self.rounds = rounds
        self.work = work
        self.rows = []   # (figure, measured, target, met)

    def project(self, n):
        src = os.path.join(self.work, 'src%d' % n)
        if not os.path.isdir(src):
            subprocess.run([sys.executable, os.path.join(HERE, 'quillet_gen.py'), src, str(n)],
                           check=True, stdout=subprocess.DEVNULL)
        return src

    def fresh(self, src, name):
        run = os.path.join(self.work, name)
        shutil.rmtree(run, ignore_errors=True)
        shutil.copytree(src, run)
        return run

    def run_quillet(self, src, opts=(), name='run'):
        run = self.fresh(src, name)
        t, kb = timed([self.quillet, '-v0', *opts, '-i.', *masks(src)], run)
        return t, kb, run

    def repeats(self, src, opts):
        """Runs per sample for quillet on src: 1, or as many as cover
        MIN_SAMPLE seconds by the time of one first run (not counted)."""
        t, _, _ = self.run_quillet(src, opts)
        return max(1, -int(-MIN_SAMPLE // t)) if t > 0 else 1

    def sample(self, src, opts, runs):
        """One sample: the mean time of runs back-to-back runs of quillet on
        a fresh copy of src each, the highest peak memory, the last run."""
        total, peak = 0.0, 0
        for _ in range(runs):
            t, kb, run = self.run_quillet(src, opts)
            total += t
            peak = max(peak, kb)
        return total / runs, peak, run

    @staticmethod
    def runs_note(runs):
        return ' (mean of %d runs per sample)' % runs if runs > 1 else ''

    def row(self, figure, measured, target, met):
        self.rows.append((figure, measured, target, met))

    # -- Doxygen ----------------------------------------------------------

    def doxygen(self):
        if not shutil.which('doxygen'):
            print('installing doxygen ...', flush=True)
            subprocess.run(['apt-get', 'install', '-y', '-qq', 'doxygen'], check=True,
                           stdout=subprocess.DEVNULL, env=dict(ENV, DEBIAN_FRONTEND='noninteractive'))
        version = subprocess.run(['doxygen', '--version'], capture_output=True, text=True).stdout.strip()
        print('\nquillet against Doxygen %s (EXTRACT_ALL=YES, HTML only, no dot, no search, '
              'no source browser; as it is and with NUM_PROC_THREADS=0), %d rounds; %s'
              % (version, self.rounds, load()))
        for n in (10000, 20000):
            src = self.project(n)
            doxyfiles = {}
            for name, extra in (('', ''), ('NUM_PROC_THREADS=0', 'NUM_PROC_THREADS = 0\n')):
                doxyfiles[name] = os.path.join(self.work, 'Doxyfile%d%s' % (n, '-threads' if extra else ''))
                with open(doxyfiles[name], 'w') as f:
                    f.write('INPUT = %s\nRECURSIVE = YES\nFILE_PATTERNS = *.c *.cpp *.h\n'
                            'OUTPUT_DIRECTORY = %s\nEXTRACT_ALL = YES\nGENERATE_HTML = YES\n'
                            'GENERATE_LATEX = NO\nHAVE_DOT = NO\nSEARCHENGINE = NO\n'
                            'SOURCE_BROWSER = NO\nQUIET = YES\nWARNINGS = NO\n%s'
                            % (src, os.path.join(self.work, 'doxygen'), extra))
            tq = []
            td = {name: [] for name in doxyfiles}
            for _ in range(self.rounds):
                t, _, _ = self.run_quillet(src)
                tq.append(t)
                for name, doxyfile in doxyfiles.items():
                    shutil.rmtree(os.path.join(self.work, 'doxygen'), ignore_errors=True)
                    d, _ = timed(['doxygen', doxyfile], self.work)
                    td[name].append(d)
            for name in doxyfiles:
                m = statistics.median(td[name]) / statistics.median(tq)
                label = 'Doxygen' + (' ' + name if name else '')
                print('  %6d declarations: quillet %.2f s, %s %.2f s (medians); '
                      '%s / quillet %.1f; per round %s'
                      % (n, statistics.median(tq), label, statistics.median(td[name]), label, m,
                         ' '.join('%.1f' % (d / t) for d, t in zip(td[name], tq))))
                self.row('quillet vs %s, %dk declarations' % (label, n // 1000),
                         '%.1f times faster' % m, 'at least 10 times', m >= 10)

    # -- floor writer -----------------------------------------------------

    def floor_run(self, run, empty):
        dest = os.path.join(self.work, 'floor')
        shutil.rmtree(dest, ignore_errors=True)
        os.sync()
        out = subprocess.run([self.floor, *(['--empty'] if empty else []),
                              os.path.join(run, 'HTML'), os.path.join(dest, 'HTML')],
                             check=True, capture_output=True, text=True).stdout
        return int(out) / 1e9

    def floor_writer(self):
        print('\nquillet against the floor writer (same files, same bytes, one open, write '
              'and close each) and the create-only floor (the same names made empty), '
              '%d rounds; %s' % (self.rounds, load()))
        for n in FLOOR_SIZES:
            src = self.project(n)
            tq, tf, te = [], [], []
            for _ in range(self.rounds):
                t, _, run = self.run_quillet(src)
                tq.append(t)
                tf.append(self.floor_run(run, False))
                te.append(self.floor_run(run, True))
            pages = len(os.listdir(os.path.join(run, 'HTML')))
            for floor, times, target in (('floor writer', tf, 1.3), ('create-only floor', te, 1.15)):
                m = statistics.median(tq) / statistics.median(times)
                print('  %6d declarations (%d files): quillet %.3f s, %s %.3f s (medians); '
                      'quillet / floor %.2f; per round %s'
                      % (n, pages, statistics.median(tq), floor, statistics.median(times), m,
                         ' '.join('%.2f' % (q / f) for q, f in zip(tq, times))))
                self.row('quillet vs %s, %dk declarations' % (floor, n // 1000),
                         '%.2f times the floor' % m, 'within %.2f times' % target, m <= target)

    # -- a run into the folder of an earlier run --------------------------

    @staticmethod
    def change_comment(run):
        """Changes the text of one comment (a category's) in one source."""
        path = os.path.join(run, sorted(n for n in os.listdir(run) if n.endswith('.cpp'))[0])
        with open(path) as f:
            text = f.read()
        changed = re.sub(r'The module (\d+)\.', r'The module number \1.', text, count=1)
        if changed == text:
            sys.exit('no comment to change in %s' % path)
        with open(path, 'w') as f:
            f.write(changed)

    def rerun(self):
        print('\nquillet into the folder of an earlier run against a full run into an empty '
              'folder, %d rounds; %s' % (self.rounds, load()))
        for n in (20000, 100000):
            src = self.project(n)
            cmd = [self.quillet, '-v0', '-i.', *masks(src)]
            full, touched, edited = [], [], []
            for _ in range(self.rounds):
                t, _, run = self.run_quillet(src)
                full.append(t)
                os.utime(os.path.join(run, sorted(os.listdir(run))[0]))
                touched.append(timed(cmd, run)[0])
                self.change_comment(run)
                edited.append(timed(cmd, run)[0])
            for what, times in (('after touching a source', touched),
                                ('after changing one comment', edited)):
                m = statistics.median(times) / statistics.median(full)
                print('  %6d declarations, %s: %.2f s against %.2f s (medians); re-run / full '
                      'run %.2f; per round %s'
                      % (n, what, statistics.median(times), statistics.median(full), m,
                         ' '.join('%.2f' % (r / f) for r, f in zip(times, full))))
                self.row('quillet re-run %s, %dk declarations' % (what, n // 1000),
                         '%.2f times a full run' % m, 'at most 0.6 times', m <= 0.6)

    # -- sizes: memory and doubling ---------------------------------------

    def sizes(self):
        sizes = (12500, 25000, 50000, 100000)
        print('\nquillet from %d to %d declarations, HTML and -C, %d rounds each '
              '(sizes interleaved within a round); %s' % (sizes[0], sizes[-1], self.rounds, load()))
        times = {(n, o): [] for n in sizes for o in ('', '-C')}
        peak = {n: 0 for n in sizes}
        runs = {(n, o): self.repeats(self.project(n), [o] if o else [])
                for n in sizes for o in ('', '-C')}
        for _ in range(self.rounds):
            for n in sizes:
                src = self.project(n)
                for o in ('', '-C'):
                    t, kb, _ = self.sample(src, [o] if o else [], runs[(n, o)])
                    times[(n, o)].append(t)
                    peak[n] = max(peak[n], kb)
        for n in sizes:
            src_kb = tree_bytes(self.project(n)) / 1024
            limit = 3 * src_kb + 64 * 1024
            print('  %6d declarations: HTML %.2f s%s, -C %.3f s%s; peak memory %.0f MB, sources %.1f MB, '
                  'limit 3 x sources + 64 MB = %.0f MB'
                  % (n, statistics.median(times[(n, '')]), self.runs_note(runs[(n, '')]),
                     statistics.median(times[(n, '-C')]), self.runs_note(runs[(n, '-C')]),
                     peak[n] / 1024, src_kb / 1024, limit / 1024))
            self.row('quillet peak memory, %dk declarations' % (n // 1000),
                     '%.0f MB (sources %.1f MB)' % (peak[n] / 1024, src_kb / 1024),
                     'at most %.0f MB' % (limit / 1024), peak[n] <= limit)
        for o in ('', '-C'):
            for a, b in zip(sizes, sizes[1:]):
                ta, tb = times[(a, o)], times[(b, o)]
                m = statistics.median(tb) / statistics.median(ta)
                print('  doubling %s %d -> %d: %.2f; per round %s'
                      % (o or 'HTML', a, b, m, ' '.join('%.2f' % (y / x) for x, y in zip(ta, tb))))
                self.row('quillet %s doubling %dk to %dk' % (o or 'HTML', a // 1000 if a % 1000 == 0 else a / 1000, b // 1000),
                         '%.2f' % m, 'below 2.2', m < 2.2)

    # -- memory at the large sizes ----------------------------------------

    def memory(self):
        print('\nquillet peak memory at %s declarations, %d rounds; %s'
              % (' and '.join('{:,}'.format(n) for n in MEMORY_SIZES), self.rounds, load()))
        for n in MEMORY_SIZES:
            src = self.project(n)
            src_kb = tree_bytes(src) / 1024
            limit = 3 * src_kb + 64 * 1024
            times, peak = [], 0
            for _ in range(self.rounds):
                t, kb, _ = self.run_quillet(src)
                times.append(t)
                peak = max(peak, kb)
            print('  %7d declarations: HTML %.2f s (median); peak memory %.0f MB, sources %.1f MB, '
                  'limit 3 x sources + 64 MB = %.0f MB'
                  % (n, statistics.median(times), peak / 1024, src_kb / 1024, limit / 1024))
            self.row('quillet peak memory, %dk declarations' % (n // 1000),
                     '%.0f MB (sources %.1f MB)' % (peak / 1024, src_kb / 1024),
                     'at most %.0f MB' % (limit / 1024), peak <= limit)

    # -- the shapes -------------------------------------------------------

    def shapes(self):
        # (shape, title, sizes for -C, sizes for HTML). The pages of a class
        # chain hold every class above and below each one, so their bytes
        # grow with the square of the chain; there the HTML time is taken per
        # byte written, at smaller sizes (whose pages stay below half a
        # gigabyte). The other sizes make one run take at least about 0.3 s
        # (see the doc comment).
        shapes = (('names', 'one comment line naming N declarations',
                   (125000, 250000, 500000), (10000, 20000, 40000)),
                  ('chain', 'a chain of N classes each overriding one method',
                   (40000, 80000, 160000), (500, 1000, 2000)),
                  ('depth', 'a category path D levels deep',
                   (160000, 320000, 640000), (8000, 16000, 32000)))
        print('\ninput shapes, HTML and -C, %d rounds each; %s' % (self.rounds, load()))
        for shape, title, sizes_c, sizes_html in shapes:
            for o, sizes in (('', sizes_html), ('-C', sizes_c)):
                srcs = {}
                for n in sizes:
                    srcs[n] = os.path.join(self.work, '%s%d' % (shape, n))
                    if not os.path.isdir(srcs[n]):
                        subprocess.run([sys.executable, os.path.join(HERE, 'quillet_shapes.py'),
                                        shape, srcs[n], str(n)], check=True)
                times = {n: [] for n in sizes}
                peak = {n: 0 for n in sizes}
                written = {n: 1 for n in sizes}
                runs = {n: self.repeats(srcs[n], [o] if o else []) for n in sizes}
                for _ in range(self.rounds):
                    for n in sizes:
                        t, kb, run = self.sample(srcs[n], [o] if o else [], runs[n])
                        times[n].append(t)
                        peak[n] = max(peak[n], kb)
                        if not o:
                            written[n] = tree_bytes(os.path.join(run, 'HTML'))
                per_byte = shape == 'chain' and not o
                line = '  %s, %s: ' % (title, o or 'HTML')
                line += ', '.join('%d: %.3f s%s %.0f MB%s' % (
                    n, statistics.median(times[n]), self.runs_note(runs[n]), peak[n] / 1024,
                    ' (%.0f MB of pages)' % (written[n] / 2 ** 20) if per_byte else '')
                    for n in sizes)
                print(line)
                for a, b in zip(sizes, sizes[1:]):
                    m = statistics.median(times[b]) / statistics.median(times[a])
                    rounds = [y / x for x, y in zip(times[a], times[b])]
                    label = 'doubling'
                    if per_byte:
                        # time per byte written, scaled to a doubling
                        scale = 2 * written[a] / written[b]
                        m *= scale
                        rounds = [r * scale for r in rounds]
                        label = 'doubling per byte written'
                    print('    %s %d -> %d: %.2f; per round %s'
                          % (label, a, b, m, ' '.join('%.2f' % r for r in rounds)))
                    self.row('%s, %s, %d to %d%s' % (title, o or 'HTML', a, b,
                                                     ' (per byte written)' if per_byte else ''),
                             '%.2f' % m, 'below 2.3', m < 2.3)
    def table(self):
        print('\nAt the end: %s' % load())
        print('\n| figure | measured | target | met |')
        print('|---|---|---|---|')
        for figure, measured, target, met in self.rows:
            print('| %s | %s | %s | %s |' % (figure, measured, target, 'yes' if met else 'no'))


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write('usage: quillet_bench.py BUILD_DIR [ROUNDS]\n')
        return 2
    build = os.path.abspath(argv[1])
    rounds = int(argv[2]) if len(argv) == 3 else int(os.environ.get('BENCH_ROUNDS', '3'))
    work = tempfile.mkdtemp(prefix='quillet-bench-')
    try:
        b = Bench(build, rounds, work)
        groups = (('floor', b.floor_writer), ('rerun', b.rerun), ('doxygen', b.doxygen),
                  ('sizes', b.sizes), ('memory', b.memory), ('shapes', b.shapes))
        only = [g for g in os.environ.get('BENCH_ONLY', '').split(',') if g]
        unknown = set(only) - {name for name, _ in groups}
        if unknown:
            sys.exit('BENCH_ONLY: no group %s' % ', '.join(sorted(unknown)))
        for name, run in groups:
            if not only or name in only:
                run()
        b.table()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
