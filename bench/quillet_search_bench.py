#!/usr/bin/env python3
"""The search page of quillet -S at 100,000 declarations, in headless
Chromium on this machine.

usage: bench/quillet_search_bench.py BUILD_DIR [ROUNDS]

A project of bench/quillet_gen.py with at least 100,000 declarations is
documented with quillet -S (and, for comparison, without it: the time -S
adds, writing the search index among it). Then, ROUNDS times (default 7,
BENCH_ROUNDS in the environment also sets it; one more round first, not
counted, warms the browser), the search page is opened afresh from file://,
coming from the start page as a reader does who uses the search box, and
these are measured inside the page:

  - load: from the start of the navigation to the end of the load event,
    which covers reading the index script and making the search text; the
    same page with the index of a project of 10 declarations is measured
    beside it as the floor, the browser's own part;
  - keystroke: for each query of QUERIES, the time from setting the text
    and sending the input event until the list is rebuilt and laid out
    (the page's handler runs in the event; reading offsetHeight forces the
    layout).

Medians over the rounds are printed; the target is under 50 ms for the load
and for the slowest query.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), 'tests', 'web'))
import cdp  # noqa: E402

TARGET_DECLS = 100000
TARGET_MS = 50.0
# A letter in half of the names, the prefix of most, a part after "::" of
# many, a whole name and a text that is nowhere: the most matches, ranked,
# and a full scan without any.
QUERIES = ['e', 'fn', 'method', 'fn4242', 'zzqx']

KEYSTROKE = """
(() => {
  const input = document.getElementById('ql-query');
  const t0 = performance.now();
  input.value = %r;
  input.dispatchEvent(new Event('input'));
  document.body.offsetHeight;
  return [performance.now() - t0, document.querySelectorAll('#ql-results li').length,
          document.getElementById('ql-count').textContent];
})()
"""


def masks(src):
    """The masks of the source files that quillet_gen.py wrote into src."""
    return sorted({'*' + os.path.splitext(f)[1] for f in os.listdir(src)
                   if f.endswith(('.c', '.cpp'))})


def run_quillet(quillet, src, work, opts):
    run = os.path.join(work, 'run')
    shutil.rmtree(run, ignore_errors=True)
    shutil.copytree(src, run)
    subprocess.run(['sync'])
    t0 = time.perf_counter()
    subprocess.run([quillet, '-v0', *opts, '-i.', *masks(src)], cwd=run, check=True,
                   stdout=subprocess.DEVNULL)
    return time.perf_counter() - t0, run


def count_declarations(index_path):
    with open(index_path, encoding='latin-1') as f:
        f.readline()
        kinds = f.readline()
    kinds = kinds[kinds.index('"') + 1:kinds.rindex('"')]
    return sum(1 for k in kinds if k not in 'sa'), len(kinds)


def main(argv):
    build = os.path.abspath(argv[1])
    rounds = int(argv[2]) if len(argv) > 2 else int(os.environ.get('BENCH_ROUNDS', '7'))
    if not cdp.find_chromium():
        print('quillet -S search: chromium is not installed (make test-deps installs it)')
        return 1
    quillet = os.path.join(build, 'quillet', 'quillet')
    work = tempfile.mkdtemp(prefix='quillet-search-bench-')
    try:
        # quillet_gen.py writes about the number asked for: ask for a little
        # more until the index holds enough declarations.
        asked = TARGET_DECLS
        while True:
            src = os.path.join(work, 'src')
            shutil.rmtree(src, ignore_errors=True)
            subprocess.run([sys.executable, os.path.join(HERE, 'quillet_gen.py'), src, str(asked)],
                           check=True, stdout=subprocess.DEVNULL)
            t_web, run = run_quillet(quillet, src, work, ['-S'])
            index = os.path.join(run, 'HTML', 'searchidx.js')
            decls, entries = count_declarations(index)
            if decls >= TARGET_DECLS:
                break
            asked += TARGET_DECLS - decls + 100
        index_mb = os.path.getsize(index) / 1e6
        t_plain, _ = run_quillet(quillet, src, work, [])
        t_web, run = run_quillet(quillet, src, work, ['-S'])
        print('\nquillet -S search page, %d declarations (%d index entries, index %.1f MB), '
              '%d rounds in %s' % (decls, entries, index_mb, rounds, os.path.basename(cdp.find_chromium())))
        print('  quillet: %.2f s without -S, %.2f s with -S' % (t_plain, t_web))
        small = os.path.join(work, 'small')
        subprocess.run([sys.executable, os.path.join(HERE, 'quillet_gen.py'), small, '10'],
                       check=True, stdout=subprocess.DEVNULL)
        subprocess.run([quillet, '-v0', '-S', '-i.', *masks(small)], cwd=small, check=True,
                       stdout=subprocess.DEVNULL)
        html = 'file://' + os.path.join(run, 'HTML') + '/'
        floor_html = 'file://' + os.path.join(small, 'HTML') + '/'
        load_time = "(e => e.loadEventEnd - e.startTime)(performance.getEntriesByType('navigation')[0])"
        loads, floors, keys = [], [], {q: [] for q in QUERIES}
        results = {}
        with cdp.Browser() as browser:
            for i in range(rounds + 1):
                browser.open(floor_html + 'index.htm')
                browser.open(floor_html + 'search.htm')
                floor = browser.evaluate(load_time)
                browser.open(html + 'index.htm')
                browser.open(html + 'search.htm')
                load = browser.evaluate(load_time)
                if not i:
                    continue
                floors.append(floor)
                loads.append(load)
                for q in QUERIES:
                    ms, listed, text = browser.evaluate(KEYSTROKE % q)
                    keys[q].append(ms)
                    results[q] = (listed, text)
        load = statistics.median(loads)
        print('  load: %.1f ms (median; rounds %s); with the index of 10 declarations %.1f ms'
              % (load, ' '.join('%.0f' % t for t in loads), statistics.median(floors)))
        worst = 0.0
        for q in QUERIES:
            m = statistics.median(keys[q])
            worst = max(worst, m)
            print('  keystroke %-10r %6.1f ms (median), %3d listed: %s'
                  % (q, m, results[q][0], results[q][1]))
        met = load < TARGET_MS and worst < TARGET_MS
        print('\n| figure | measured | target | met |')
        print('|---|---|---|---|')
        print('| search page load, %dk declarations | %.1f ms | under %.0f ms | %s |'
              % (decls // 1000, load, TARGET_MS, 'yes' if load < TARGET_MS else 'no'))
        print('| slowest keystroke, %dk declarations | %.1f ms | under %.0f ms | %s |'
              % (decls // 1000, worst, TARGET_MS, 'yes' if worst < TARGET_MS else 'no'))
        return 0 if met else 1
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
