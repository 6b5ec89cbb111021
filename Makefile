# The two commands of the README: `make play` and `make test`.
# Each installs what it needs (tools/deps.sh), configures, builds, then plays or tests.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

.PHONY: play test build deps bench clean

play: build
	./$(BUILD)/laneway

test: build
	JOBS=$(JOBS) tools/run-tests.sh $(BUILD)

build: deps
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@tools/deps.sh native

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2 || true; done

clean:
	rm -rf $(BUILD)
