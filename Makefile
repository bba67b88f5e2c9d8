# The two set-up commands of the README:
#   make play   builds Zorv, makes a ready game directory in ./play and starts a local visit
#   make test   builds the Debug build (AddressSanitizer, UBSan) and runs every test
#
# Both first check for the Debian packages they need: as root they install what is
# missing, otherwise they print the apt-get line that does.

PACKAGES := cmake g++ make libgtest-dev libbenchmark-dev libncurses-dev libtelnet-dev \
            pkg-config tmux socat telnet time
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
PLAY_DIR := $(CURDIR)/play

.PHONY: play test packages build-release build-debug bench clean

packages:
	@missing=""; for p in $(PACKAGES); do \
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

build-release: packages
	@cmake -S . -B build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build build/release -j $(JOBS)

build-debug: packages
	@cmake -S . -B build/debug -DCMAKE_BUILD_TYPE=Debug -DZORV_SANITIZE=ON >/dev/null
	@cmake --build build/debug -j $(JOBS)

test: build-debug
	cd build/debug && ctest --output-on-failure -j $(JOBS)

play: build-release
	@cmake --install build/release --prefix $(PLAY_DIR) >/dev/null
	@echo "Game directory ready in $(PLAY_DIR). Starting a local visit..."
	cd $(PLAY_DIR) && ./zorv door.cfg LOCAL

bench: build-release
	@for b in build/release/bench/*_bench; do [ -x "$$b" ] && "$$b"; done; true

clean:
	rm -rf build play
