# make demo   installs what is missing, builds the hov binary, runs the example projects
# make test   installs what is missing, builds with array checks, runs every test
# make bench  builds the benchmarks (release) and prints the table of the whole-run
#             targets (BENCH_RT=1: the alone runs under real-time scheduling, as root)
# make bench-kernels  builds the benchmarks and runs the kernel benchmarks (diagnostics)
# make sanitize  builds with the address and undefined-behaviour sanitizers and runs every test

JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: all deps release testbuild demo test sanitize bench bench-build bench-kernels clean

all: release

deps:
	@scripts/install-deps

# The release tree also compiles the benchmarks (without running them), so that
# `make test` catches a benchmark that no longer builds.
RELEASE_CONFIG = -DCMAKE_BUILD_TYPE=Release -DHOV_BUILD_TESTS=OFF -DHOV_BUILD_BENCH=ON
release: deps
	cmake -S . -B build/release $(CMAKE_GEN) $(RELEASE_CONFIG)
	cmake --build build/release -j $(JOBS)

testbuild: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOV_BOUNDS_CHECK=ON
	cmake --build build/test -j $(JOBS)

# The demo builds only what it runs (DEMO_TARGETS) in the release tree, with the
# build's output in build/logs; scripts/run-demo lists the runs.
DEMO_TARGETS = hov
demo: deps
	@scripts/quiet-build "Configuring build/release" build/logs/demo-configure.log \
	  cmake -S . -B build/release $(CMAKE_GEN) $(RELEASE_CONFIG)
	@scripts/quiet-build "Building $(DEMO_TARGETS)" build/logs/demo-build.log \
	  cmake --build build/release -j $(JOBS) --target $(DEMO_TARGETS)
	@scripts/run-demo build/release/app/hov

# The release build is built too, so that a warning only the optimiser finds
# cannot break `make demo` unnoticed.
test: testbuild release
	ctest --test-dir build/test --output-on-failure -j $(JOBS) < /dev/null

# Any report of either sanitizer fails the test that caused it.
sanitize: deps
	cmake -S . -B build/sanitize $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOV_BOUNDS_CHECK=ON -DHOV_SANITIZE=ON
	cmake --build build/sanitize -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build/sanitize --output-on-failure -j $(JOBS) < /dev/null

bench-build: deps
	cmake -S . -B build/bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DHOV_BUILD_TESTS=OFF -DHOV_BUILD_BENCH=ON
	cmake --build build/bench -j $(JOBS)

bench: bench-build
	scripts/run-bench build/bench $(if $(BENCH_RT),--rt)

bench-kernels: bench-build
	scripts/run-kernel-benches build/bench

clean:
	rm -rf build
