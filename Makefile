# `make run` and `make test` do all the set-up on a fresh Debian machine; each builds
# only what it needs. Add a goal as: its own CMake target, then `$(BUILD_TARGET) name`.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_OPTIONS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo

# make's own directory lines, also from the make that CMake runs beneath this one.
MAKEFLAGS += --no-print-directory
export MAKEFLAGS
BUILD_TARGET = @cmake --build $(BUILD) -j $(JOBS) --target
# A pipeline fails when its first command does.
SHELL := /bin/bash
.SHELLFLAGS := -o pipefail -c

.PHONY: run test bench fuzz setup setup-bench setup-fuzz setup-deb configure clean install uninstall deb python setup-python

run: configure
	@echo "make: building the program"
	$(BUILD_TARGET) talpore
	@# Ctrl-C (exit code 130) is a way to end the program, not a failure of make's; the
	@# program runs as a job of its own so that make does not get the Ctrl-C too.
	@bash scripts/foreground.sh ./$(BUILD)/talpore || { status=$$?; [ $$status -eq 130 ] || exit $$status; }

# Only what did not pass is shown, with its output, then the summary; ctest keeps the
# whole report in $(BUILD)/Testing/Temporary/LastTest.log.
test: configure
	@echo "make: building the program and the tests"
	$(BUILD_TARGET) test_programs
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) 2>&1 | \
	  grep --line-buffered -v -E '^ +Start +[0-9]+: |^ *[0-9]+/[0-9]+ Test +#[0-9]+: .* +Passed +[0-9.]+ sec$$'
	@[ ! -f $(BUILD)/web-build-failed ] || \
	  { echo "make test: the web page did not build (its report is above the tests)"; exit 1; }

bench: setup-bench configure
	@echo "make: building the program and the benchmarks"
	$(BUILD_TARGET) benchmarks
	@for b in $(BUILD)/bench/*_bench; do $$b || exit 1; done
	@bash bench/analyze_vs_scipy.sh $(BUILD)
	@bash bench/start_up.sh $(BUILD)
	@bash bench/stream_vs_scipy.sh $(BUILD)

setup:
	@bash scripts/setup.sh

setup-bench:
	@bash scripts/setup.sh bench

setup-fuzz:
	@bash scripts/setup.sh fuzz

# CMake's report is kept in a log and shown only when it fails. It runs every time (about a
# second) so that a build folder made before a target was added still knows that target.
configure: setup
	@mkdir -p $(BUILD) && \
	  cmake -S . -B $(BUILD) $(CMAKE_OPTIONS) -DCMAKE_TARGET_MESSAGES=OFF \
	    -DTALPORE_WEB_PAGE=$(abspath $(WEB_BUILD))/page \
	    >$(BUILD)/configure.log 2>&1 || { cat $(BUILD)/configure.log; rm -f $(BUILD)/CMakeCache.txt; exit 1; }

# Each fuzz target for FUZZ_SECONDS (CI runs them for 60 s); findings in build-fuzz/findings.
FUZZ_SECONDS ?= 600
fuzz: setup-fuzz
	bash scripts/fuzz.sh $(FUZZ_SECONDS)

clean:
	rm -rf $(BUILD)

# The program, its manual page and its bash and zsh completions below PREFIX, without
# root; DESTDIR=DIR puts them below DIR instead. uninstall removes exactly what install
# put there (the list of the files is installed beside them).
PREFIX ?= $(HOME)/.local
install: configure
	$(BUILD_TARGET) talpore talpore_documents
	@bash scripts/install.sh install $(BUILD) "$(PREFIX)"

uninstall:
	@bash scripts/install.sh uninstall "$(PREFIX)"

# The Debian package, its dependencies found by dpkg-shlibdeps; lintian checks it.
deb: setup-deb configure
	$(BUILD_TARGET) talpore talpore_documents
	@cd $(BUILD) && bash ../scripts/quietly.sh package.log cpack --config CPackConfig.cmake
	@deb=$$(ls -t $(BUILD)/talpore_*.deb | head -n 1) && \
	  { lintian --fail-on error "$$deb" 2>&1; } | { grep -v "running with root privileges" || true; } && \
	  echo "make deb: $$deb ($$(du -k "$$deb" | cut -f1) KB): sudo apt install ./$$deb"

setup-deb:
	@bash scripts/setup.sh deb

# The Python module in $(BUILD)/python (import talpore) and its wheel in $(BUILD)/dist.
python: setup-python configure
	@echo "make: building the Python module and its wheel"
	$(BUILD_TARGET) python_wheel
	@echo "make python: PYTHONPATH=$(BUILD)/python /usr/bin/python3; the wheel: $$(ls -t $(BUILD)/dist/talpore-*.whl | head -n 1)"

setup-python:
	@bash scripts/setup.sh python

# --- The web page: the same program compiled to WebAssembly (web/, README) -------------
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Debian's emscripten finds its JavaScript modules there, also under another Node.js.
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

.PHONY: web serve web-test web-budget web-setup web-native web-if-present

web-setup:
	@bash scripts/setup.sh web $(WEB_SETUP_FLAGS)

# npm's, CMake's and the compiler's reports are kept in logs under $(WEB_BUILD) and
# shown only when they fail: a build that works says only where the page is.
QUIETLY = bash $(CURDIR)/scripts/quietly.sh

web/node_modules/.package-lock.json: web/package-lock.json
	@mkdir -p $(WEB_BUILD)
	@cd web && $(QUIETLY) $(abspath $(WEB_BUILD))/npm.log npm ci --no-audit --no-fund --no-progress
	@touch $@

web: web-setup web/node_modules/.package-lock.json
	@mkdir -p $(WEB_BUILD)
	@$(WEB_ENV) $(QUIETLY) $(WEB_BUILD)/configure.log emcmake cmake -S web -B $(WEB_BUILD) \
	  -DCMAKE_BUILD_TYPE=Release || { rm -f $(WEB_BUILD)/CMakeCache.txt; exit 1; }
	@$(WEB_ENV) $(QUIETLY) $(WEB_BUILD)/build.log cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The page is in $(WEB_BUILD)/page/: 'make serve' serves it here; any static web host will do."

# The page's own server: it sends the compressed copies that 'make web' writes, prints
# its one address and no line per request.
serve: web
	@python3 web/serve.py --port $(WEB_PORT) $(WEB_BUILD)/page

WEB_TEST_ENV = TALPORE_PAGE=$(abspath $(WEB_BUILD))/page TALPORE_BINARY=$(abspath $(BUILD))/talpore

# The terminal program, whose recordings the page must equal.
web-native: configure
	$(BUILD_TARGET) talpore

# The browser tests are CTest tests (Browser.*), found when the page is there.
web-test: WEB_SETUP_FLAGS = browser
web-test: web web-native
	@echo "make: the browser tests"
	@cd $(BUILD) && ctest -R '^Browser\.' --output-on-failure -j $(JOBS)

web-budget: WEB_SETUP_FLAGS = browser
web-budget: web web-native
	cd web && $(WEB_TEST_ENV) node budget.mjs

# `make test` builds the page first when the web toolchain is installed; its browser
# tests then run among the others.
test: web-if-present
# A page that does not build fails make test, but only after every other test has run.
web-if-present: configure
	@rm -f $(BUILD)/web-build-failed
	@if command -v emcc >/dev/null && command -v npm >/dev/null && \
	  { [ -n "$$TALPORE_CHROMIUM" ] || command -v chromium >/dev/null; }; then \
	  $(MAKE) --no-print-directory web || { touch $(BUILD)/web-build-failed; \
	    echo "make: the web page did not build; the other tests run, then make test fails"; }; \
	elif [ -n "$$CI" ]; then \
	  echo "CI needs the web toolchain: run bash scripts/setup.sh web browser first"; exit 1; \
	else \
	  echo "Browser tests skipped: 'make web-test' installs emscripten and chromium (about 1.7 GB) and runs them."; \
	fi
