# The two commands of the README: `make play` and `make test`.
# Each installs what it needs (tools/deps.sh), configures, builds, then plays or tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The browser build: its own CMake tree (Emscripten), the page it makes goes to WEB_SITE.
WEB_BUILD ?= $(BUILD)-web
WEB_SITE ?= $(BUILD)/web
WEB_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=Release
# The sanitizer tree (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and its fuzzers.
SAN_BUILD ?= build-san
FUZZ_SECONDS ?= 120
HOST ?= 127.0.0.1
PORT ?= 8080

.PHONY: play play-desktop test build deps bench san fuzz soak clean web web-configure web-all web-test web-deps browser-deps serve

# With a display: the desktop game. Without one: the web version, served.
play:
	@if [ -n "$$DISPLAY" ]; then $(MAKE) --no-print-directory play-desktop; else $(MAKE) --no-print-directory serve; fi

play-desktop: build
	./$(BUILD)/laneway

test: build web-all browser-deps san
	JOBS=$(JOBS) tools/run-tests.sh $(BUILD) $(WEB_BUILD) $(SAN_BUILD)

# The fuzz targets and the game under the sanitizers (for the short soak).
san:
	@tools/deps.sh san
	CC=clang CXX=clang++ cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLANEWAY_SANITIZE=ON \
	  -DLANEWAY_TESTS=OFF -DLANEWAY_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS) --target laneway_fuzzers laneway

# Every fuzz target for FUZZ_SECONDS (a few run at once).
fuzz: san
	LANEWAY_FUZZ_SECONDS=$(FUZZ_SECONDS) ctest --test-dir $(SAN_BUILD) -R '^fuzz\.' -j $(JOBS) --output-on-failure --timeout 100000

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/deps.sh native

# The page alone: index.html (the script and the content pack inside it), laneway.wasm, icons, sw.js
# and their zopfli gzip copies in $(WEB_SITE).
web: web-configure
	cmake --build $(WEB_BUILD) -j $(JOBS) --target web_site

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

# Every benchmark, then one table of the figures (tools/bench-table.sh); the
# browser rows need `make web` (and the web bench of the browser build) first.
bench: build
	@tools/bench-table.sh $(BUILD) $(WEB_BUILD) $(WEB_SITE)

# 500 missions with the autopilot and random extra swipes under AddressSanitizer
# (leaks included) and UndefinedBehaviorSanitizer: the game in the sanitizer tree.
SAN_BUILD ?= build-san
SOAK_MISSIONS ?= 500
soak: san
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(abspath tools/lsan.supp) \
	  ./$(SAN_BUILD)/laneway --headless --soak $(SOAK_MISSIONS) --seed 1

clean:
	rm -rf $(BUILD) $(WEB_BUILD) $(SAN_BUILD)
