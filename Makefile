# The two commands of the README: `make play` and `make test`.
# Each installs what it needs (tools/deps.sh), configures, builds, then plays or tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The browser build: its own CMake tree (Emscripten), the page it makes goes to WEB_SITE.
WEB_BUILD ?= $(BUILD)-web
WEB_SITE ?= $(BUILD)/web
WEB_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
HOST ?= 127.0.0.1
PORT ?= 8080

.PHONY: play play-desktop test build deps bench soak clean web web-configure web-all web-test web-deps browser-deps serve

# With a display: the desktop game. Without one: the web version, served.
play:
	@if [ -n "$$DISPLAY" ]; then $(MAKE) --no-print-directory play-desktop; else $(MAKE) --no-print-directory serve; fi

play-desktop: build
	./$(BUILD)/laneway

test: build web-all browser-deps
	JOBS=$(JOBS) tools/run-tests.sh $(BUILD) $(WEB_BUILD)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/deps.sh native

# The page alone: index.html, laneway.js, laneway.wasm, laneway.data in $(WEB_SITE).
web: web-configure
	cmake --build $(WEB_BUILD) -j $(JOBS) --target laneway

# The page and the unit tests for WebAssembly.
web-all: web-configure
	cmake --build $(WEB_BUILD) -j $(JOBS)

web-configure: web-deps
	emcmake cmake -S . -B $(WEB_BUILD) $(WEB_CMAKE_FLAGS) -DLANEWAY_WEB_SITE_DIR=$(abspath $(WEB_SITE))

# The browser build's tests alone: the unit tests under node and the page in Chromium.
web-test: web-all browser-deps
	JOBS=$(JOBS) tools/run-tests.sh $(WEB_BUILD)

web-deps:
	@tools/deps.sh web

browser-deps:
	@tools/deps.sh browser

# Serves the page on http://$(HOST):$(PORT)/ (HOST=0.0.0.0 to reach it from a phone).
serve: web
	node tools/web-serve.mjs --root $(WEB_SITE) --host $(HOST) --port $(PORT)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || true; done

# 500 missions with the autopilot and random extra swipes under AddressSanitizer
# (leaks included) and UndefinedBehaviorSanitizer, in their own tree.
SAN_BUILD ?= build-san
SOAK_MISSIONS ?= 500
SAN_FLAGS = -fsanitize=address,undefined -fno-omit-frame-pointer
soak: deps
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS='$(SAN_FLAGS)' -DCMAKE_C_FLAGS='$(SAN_FLAGS)' \
	  -DCMAKE_EXE_LINKER_FLAGS='$(SAN_FLAGS)'
	cmake --build $(SAN_BUILD) -j $(JOBS) --target laneway
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ./$(SAN_BUILD)/laneway --headless --soak $(SOAK_MISSIONS) --seed 1

clean:
	rm -rf $(BUILD) $(WEB_BUILD)
