# The two commands of the README: "make demo" and "make test".
MAKEFLAGS += --no-print-directory
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
ASAN_BUILD ?= build-asan
# make install: where the programs go (PREFIX), and a staging root in front
# of it (DESTDIR, empty for the system itself).
PREFIX ?= /usr/local
DESTDIR ?=
# More cache settings for the configure step of $(BUILD), e.g.
# CMAKE_EXTRA=-DBUILD_TESTING=OFF for the programs alone.
CMAKE_EXTRA ?=

FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
# Longest time one test may take before it counts as hung and fails.
TEST_TIMEOUT ?= 600

.PHONY: all deps test-deps build build-asan test demo bench install package clean \
        fuzz fuzz-build fuzz-merge

all: build

deps:
	@bash tools/install-deps.sh

test-deps:
	@bash tools/install-deps.sh test

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli $(CMAKE_EXTRA) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	@cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTOOLS_SANITIZE=ON > /dev/null
	@cmake --build $(ASAN_BUILD) -j $(JOBS)

# Every test once in the plain build and once more under the sanitizers.
test: test-deps build build-asan
	cd $(BUILD) && ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure --timeout $(TEST_TIMEOUT) -j $(JOBS)

demo: build
	@bash examples/demo.sh $(BUILD)

install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# A Debian package of the programs, man pages and documents, in $(BUILD).
package: build
	@bash tools/install-deps.sh package
	@cd $(BUILD) && cpack -G DEB

# The benchmarks; the output comparison (bench/quillet_compare.sh) is a
# check to run by hand, not a benchmark.
BENCHES = bench/quillet_resolve_bench.sh bench/quillet_odd_decl_bench.sh \
	bench/quillet_search_bench.sh \
	bench/marlin_bench.sh bench/fettle_bench.sh

bench: test-deps build
	@python3 bench/quillet_bench.py $(BUILD)
	@for b in $(BENCHES); do bash $$b $(BUILD) || exit 1; done

# The libFuzzer targets, built with clang in a folder of their own.
fuzz-build:
	@bash tools/install-deps.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTOOLS_FUZZ=ON -DBUILD_TESTING=OFF > /dev/null
	@cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets

fuzz: fuzz-build
	@bash fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-merge: fuzz-build
	@bash fuzz/run.sh --merge $(FUZZ_BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
