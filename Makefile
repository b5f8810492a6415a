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

# --- The web page: the same program compiled to WebAssembly (web/, README) -------------
WEB_BUILD ?= build-web
WEB_PORT ?= 8000
# Debian's emscripten finds its JavaScript modules there, also under another Node.js.
WEB_ENV = NODE_PATH=/usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))

.PHONY: web serve web-test web-budget web-setup web-tests-if-present

web-setup:
	@bash scripts/setup_web.sh $(WEB_SETUP_FLAGS)

web/node_modules/.package-lock.json: web/package-lock.json
	cd web && npm ci --no-audit --no-fund
	@touch $@

web: web-setup web/node_modules/.package-lock.json
	$(WEB_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	@echo "The page is in $(WEB_BUILD)/page/: 'make serve' serves it here; any static web host will do."

serve: web
	@echo "TALPORE in the browser: http://127.0.0.1:$(WEB_PORT)/  (Ctrl-C stops the server)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/page

WEB_TEST_ENV = TALPORE_PAGE=$(abspath $(WEB_BUILD))/page TALPORE_BINARY=$(abspath $(BUILD))/talpore

web-test: WEB_SETUP_FLAGS = --browser
web-test: web build
	cd web && $(WEB_TEST_ENV) npm test

web-budget: WEB_SETUP_FLAGS = --browser
web-budget: web build
	cd web && $(WEB_TEST_ENV) node budget.mjs

# `make test` runs the browser tests too when the web toolchain is installed.
test: web-tests-if-present
web-tests-if-present: build
	@if command -v emcc >/dev/null && command -v npm >/dev/null && \
	  { [ -n "$$TALPORE_CHROMIUM" ] || command -v chromium >/dev/null; }; then \
	  $(MAKE) --no-print-directory web-test; \
	elif [ -n "$$CI" ]; then \
	  echo "CI needs the web toolchain: run bash scripts/setup_web.sh --browser first"; exit 1; \
	else \
	  echo "Browser tests skipped: 'make web-test' installs emscripten and chromium (about 1 GB) and runs them."; \
	fi
