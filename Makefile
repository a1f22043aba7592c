# make demo   installs what is missing, builds the hov binary, runs the example projects
# make test   installs what is missing, builds with array checks, runs every test
# make bench  builds the benchmarks (release) and prints the table of the whole-run
#             targets (BENCH_RT=1: the alone runs under real-time scheduling, as root)
# make bench-kernels  builds the benchmarks and runs the kernel benchmarks (diagnostics)
# make sanitize  builds with the address and undefined-behaviour sanitizers and runs every test
# make clang-release  builds the release tree with clang (build/clang-release), as CI does
#
# Warnings are errors in the developers' builds (test, sanitize, bench, clang-release)
# and not in a user's build (make, make release, make demo: build/release), so that a
# warning a newer compiler adds cannot stop a user. The developers' release tree is
# build/bench, never build/release, so that each folder keeps its one setting.

JOBS ?= $(shell nproc)
CMAKE_GEN = -G Ninja

.PHONY: all deps release testbuild demo test sanitize bench bench-build bench-kernels clang-release clean

all: release

deps:
	@scripts/install-deps

# The release configuration, of the user's tree (build/release) and of the
# developers' (build/bench), also compiles the benchmarks (without running them), so
# that `make test` catches a benchmark that no longer builds.
RELEASE_CONFIG = -DCMAKE_BUILD_TYPE=Release -DHOV_BUILD_TESTS=OFF -DHOV_BUILD_BENCH=ON
release: deps
	cmake -S . -B build/release $(CMAKE_GEN) $(RELEASE_CONFIG) -DHOV_WERROR=OFF
	cmake --build build/release -j $(JOBS)

testbuild: deps
	cmake -S . -B build/test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOV_BOUNDS_CHECK=ON -DHOV_WERROR=ON
	cmake --build build/test -j $(JOBS)

# The demo builds only what it runs (DEMO_TARGETS) in the release tree, with the
# build's output in build/logs; scripts/run-demo lists the runs.
DEMO_TARGETS = hov
demo: deps
	@scripts/quiet-build "Configuring build/release" build/logs/demo-configure.log \
	  cmake -S . -B build/release $(CMAKE_GEN) $(RELEASE_CONFIG) -DHOV_WERROR=OFF
	@scripts/quiet-build "Building $(DEMO_TARGETS)" build/logs/demo-build.log \
	  cmake --build build/release -j $(JOBS) --target $(DEMO_TARGETS)
	@scripts/run-demo build/release/app/hov

# The developers' release tree (build/bench) is built too, so that a warning only
# the optimiser finds, or a benchmark that no longer builds, fails the tests.
test: testbuild bench-build
	ctest --test-dir build/test --output-on-failure -j $(JOBS) < /dev/null

# Any report of either sanitizer fails the test that caused it.
sanitize: deps
	cmake -S . -B build/sanitize $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DHOV_BOUNDS_CHECK=ON -DHOV_SANITIZE=ON \
	  -DHOV_WERROR=ON
	cmake --build build/sanitize -j $(JOBS)
	ASAN_OPTIONS=abort_on_error=0:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir build/sanitize --output-on-failure -j $(JOBS) < /dev/null

bench-build: deps
	cmake -S . -B build/bench $(CMAKE_GEN) $(RELEASE_CONFIG) -DHOV_WERROR=ON
	cmake --build build/bench -j $(JOBS)

bench: bench-build
	scripts/run-bench build/bench $(if $(BENCH_RT),--rt)

bench-kernels: bench-build
	scripts/run-kernel-benches build/bench

# clang and its OpenMP runtime are installed for this target only: `make demo` and
# `make test` build with g++.
clang-release:
	@scripts/install-deps --clang
	cmake -S . -B build/clang-release $(CMAKE_GEN) $(RELEASE_CONFIG) -DHOV_WERROR=ON \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build build/clang-release -j $(JOBS)

clean:
	rm -rf build
