# One entry point for building, running and testing.
#
#   make run    build the program and its files (no tests), then start it on a scratch copy of
#               the bundled sample file; the copy goes when the program ends, unless it was saved
#   make test   build, then run every test: the plain build, the optimised (-O3) build, the same
#               tests under AddressSanitizer and UndefinedBehaviorSanitizer, and a short run of
#               each fuzzer
#   make fuzz FUZZ_SECONDS=60   run each fuzzer for the given number of seconds
#   make bench  build and run the benchmarks (they print figures)
#   make install PREFIX=/usr/local
#   make package   a Debian package (.deb) of the installed files, in the build folder
#   make lint   check the sources changed since LINT_BASE (default: the commit before HEAD; "all"
#               for every source) against .clang-format and .clang-tidy
#   make format lay out every C++ source as .clang-format says
#
# Every build here treats warnings as errors (QUENTARO_WERROR); a plain cmake build does not.

BUILD ?= build
RELEASE_BUILD ?= build-release
SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS ?= 10
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
GENERATOR := $(shell command -v ninja >/dev/null 2>&1 && echo Ninja || echo "Unix Makefiles")
CONFIGURE = cmake -S . -G "$(GENERATOR)" -DQUENTARO_WERROR=ON

.PHONY: all deps configure build run test test-plain test-release test-sanitize fuzz fuzz-smoke fuzz-build bench install package clean lint format

all: build

deps:
	@scripts/ensure-deps

configure: deps
	$(CONFIGURE) -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Only what the run needs: the program, its message, key and help files and the sample.
run: configure
	cmake --build $(BUILD) -j $(JOBS) --target quentaro quentaro_data quentaro_sample
	scripts/run-sample $(BUILD)

test: test-plain test-release test-sanitize fuzz-smoke

test-plain: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The optimiser's own analysis warns where the plain build does not; this keeps -O3 clean.
test-release: deps
	$(CONFIGURE) -B $(RELEASE_BUILD) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE_BUILD) -j $(JOBS)
	ctest --test-dir $(RELEASE_BUILD) --output-on-failure -j $(JOBS)

test-sanitize: deps
	$(CONFIGURE) -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=Debug -DQUENTARO_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(SANITIZE_BUILD) --output-on-failure -j $(JOBS)

fuzz-build: deps
	CXX=clang++ $(CONFIGURE) -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DQUENTARO_FUZZ=ON -DQUENTARO_TESTS=OFF
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

fuzz: fuzz-build
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz-smoke: fuzz-build
	scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SMOKE_SECONDS)

bench: deps
	$(CONFIGURE) -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DQUENTARO_BENCH=ON \
	  -DQUENTARO_TESTS=OFF
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	scripts/run-benchmarks $(BENCH_BUILD)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

package: build
	cd $(BUILD) && cpack -G DEB

LINT_BASE ?= HEAD~1
lint: build
	scripts/lint $(BUILD) $(LINT_BASE)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(RELEASE_BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
