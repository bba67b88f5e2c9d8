# The two set-up commands of the README:
#   make play   builds Zorv, makes a ready game directory in ./play and starts a local visit
#   make test   builds the Debug build (AddressSanitizer, UBSan) and runs every test
# and the continuous-integration run:
#   make ci     the format check, a clang build (not run), every fuzz target for 10 s,
#               then the tests (warnings are errors in both builds); .ci/run installs the
#               packages and runs it
#   make format rewrites every C++ file in the tree's style (.clang-format)
#
# Each first checks for the Debian packages it needs: as root it installs what is
# missing, otherwise it prints the apt-get line that does.

# The Debian packages, listed here only: .ci/run asks for them with `make -s packages-ci`.
PLAY_PACKAGES := cmake g++ make libncurses-dev libtelnet-dev libsodium-dev pkg-config
TEST_PACKAGES := $(PLAY_PACKAGES) libgtest-dev libbenchmark-dev tmux socat telnet time python3 \
                 chromium
CI_PACKAGES := $(TEST_PACKAGES) clang-14 libclang-rt-14-dev clang-format

JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The tests build with warnings as errors (g++ and clang are kept clean); WERROR= turns
# that off for a compiler that warns about more.
WERROR ?= 1
PLAY_DIR := $(CURDIR)/play

.PHONY: play test ci format format-check packages-play packages-test packages-ci need-play need-test need-ci \
        build-release build-debug build-clang bench bench-stress clean

packages-play packages-test packages-ci:
	@echo $($(shell echo $(@:packages-%=%) | tr a-z A-Z)_PACKAGES)

# $(call need,packages): installs the missing ones as root, else names them and fails.
define need
	@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing Debian packages. Install them with:"; \
	    echo "  sudo apt-get install$$missing"; exit 1; \
	  fi; \
	fi
endef

need-play:
	$(call need,$(PLAY_PACKAGES))
need-test:
	$(call need,$(TEST_PACKAGES))
need-ci:
	$(call need,$(CI_PACKAGES))

# The game, its data and the sysop's tools: no tests, so no test packages.
build-release: need-play
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_TESTS=OFF >/dev/null
	@cmake --build build/release -j $(JOBS)

build-debug: need-test
	@cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DZORV_SANITIZE=ON -DZORV_TESTS=ON \
	  $(if $(WERROR),-DZORV_WERROR=ON) >/dev/null
	@cmake --build build/debug -j $(JOBS)

# Builds everything with clang and warnings as errors; nothing is run.
build-clang: need-ci
	@cmake -S . -B build/clang -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DZORV_TESTS=ON -DZORV_WERROR=ON >/dev/null
	@cmake --build build/clang -j $(JOBS)

test: build-debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

# Every C++ file as clang-format writes it (.clang-format; Debian's clang-format 14).
CXX_FILES = $(shell git ls-files '*.cpp' '*.h')
format:
	clang-format -i $(CXX_FILES)
format-check: need-ci
	@clang-format --dry-run --Werror $(CXX_FILES) || \
	  { echo "Not in the tree's style: run make format"; exit 1; }

ci: format-check build-clang
	FAULT_RUNS=0 bench/fuzz.sh 10
	$(MAKE) test

play: build-release
	@cmake --install build/release --prefix $(PLAY_DIR) >/dev/null
	@echo "Game directory ready in $(PLAY_DIR). Starting a local visit..."
	cd $(PLAY_DIR) && ./zorv door.cfg LOCAL

# The benchmarks: an optimised build of their own, with the tests' packages.
bench: need-test
	@cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORV_TESTS=ON >/dev/null
	@cmake --build build/bench -j $(JOBS)
	@for b in build/bench/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

# The long stress runs of nodes playing at once: 60 s at 1, 8 and 32 nodes, the lock's hold
# time and a key's echo, and the check of the world after them (bench/stress_measure.sh).
bench-stress: need-test
	bench/stress_measure.sh

clean:
	rm -rf build play
