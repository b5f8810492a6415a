# `make run` and `make test` do all the set-up on a fresh Debian machine.
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: run test build setup bench fuzz clean

run: build
	./$(BUILD)/talpore

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

build: setup
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD) -j $(JOBS)

setup:
	@bash scripts/setup.sh

bench: build
	for b in $(BUILD)/bench/*_bench; do $$b; done

# Each fuzz target for FUZZ_SECONDS (CI runs them for 60 s); findings in build-fuzz/findings.
FUZZ_SECONDS ?= 600
fuzz: setup
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)
