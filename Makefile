# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBROOK_WERROR=ON
DEMO_HOME ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/velbrook-demo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test package check-package format-check test-asan test-asan-readers fuzz-build fuzz demo run screenshots bench format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# The Debian package, from the build folder (nothing is compiled again): $(BUILD_DIR)/velbrook_VERSION_ARCH.deb.
package: build
	@cmake --build $(BUILD_DIR) --target package

# The package built, checked by lintian, installed into this machine, run from /usr only and
# removed again (root, or sudo). CI runs it.
check-package: build
	@scripts/check-package $(BUILD_DIR)

# The tests once more with AddressSanitizer and UndefinedBehaviorSanitizer (preset dev-asan, its
# own build folder, without the GUI), the fuzz corpora replayed with them (label fuzz).
# ASAN_CTEST_ARGS="-LE slow" leaves out the tests that drive whole downloads.
ASAN_OPTIONS_RUN ?= detect_leaks=1:abort_on_error=1
UBSAN_OPTIONS_RUN ?= print_stacktrace=1:halt_on_error=1
ASAN_CTEST_ARGS ?=

test-asan: deps
	@cmake --preset dev-asan >/dev/null
	@cmake --build --preset dev-asan -j $(JOBS)
	@cd build-asan && ASAN_OPTIONS=$(ASAN_OPTIONS_RUN) UBSAN_OPTIONS=$(UBSAN_OPTIONS_RUN) \
		ctest --output-on-failure -j $(JOBS) $(ASAN_CTEST_ARGS)

# The part of test-asan that CI runs: the readers of outside files (text, grids, records, the store,
# bet files and vote logs) with their tests, and every fuzz corpus replayed once. It fits in CI
# beside the plain build on two cores; the whole of test-asan does not.
ASAN_READER_TESTS ?= test_text test_grid test_records test_store test_betting
ASAN_READER_FUZZ ?= $(FUZZ_TARGETS)

test-asan-readers: deps
	@cmake --preset dev-asan >/dev/null
	@cmake --build --preset dev-asan -j $(JOBS) --target $(ASAN_READER_TESTS) $(addprefix fuzz_,$(ASAN_READER_FUZZ))
	@for t in $(ASAN_READER_TESTS); do \
		ASAN_OPTIONS=$(ASAN_OPTIONS_RUN) UBSAN_OPTIONS=$(UBSAN_OPTIONS_RUN) build-asan/tests/$$t --gtest_brief=1 \
			--gtest_filter=-Slow* || exit 1; \
	done
	@for f in $(ASAN_READER_FUZZ); do \
		ASAN_OPTIONS=$(ASAN_OPTIONS_RUN) UBSAN_OPTIONS=$(UBSAN_OPTIONS_RUN) build-asan/fuzz/fuzz_$$f fuzz/corpus/$$f \
			|| exit 1; \
	done

# libFuzzer targets (clang, ASan+UBSan) in their own build folder. `make fuzz` runs each target in
# turn for FUZZ_SECONDS on its seeds (fuzz/corpus/NAME) and dictionary; what a run learns stays in
# $(FUZZ_BUILD_DIR)/corpus/NAME, and a crash leaves its input in $(FUZZ_BUILD_DIR)/crashes/.
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_CXX ?= clang++
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?= record_dump odds_time ini settings feed text bet_text vote_log

fuzz-build: deps
	@cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBROOK_FUZZ=ON \
		-DCMAKE_CXX_COMPILER=$(FUZZ_CXX) >/dev/null
	@cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS)

fuzz: fuzz-build
	@mkdir -p $(FUZZ_BUILD_DIR)/crashes
	@for t in $(FUZZ_TARGETS); do \
		mkdir -p $(FUZZ_BUILD_DIR)/corpus/$$t; \
		echo "== fuzz_$$t for $(FUZZ_SECONDS) s"; \
		dict=""; [ -f fuzz/dict/$$t.dict ] && dict="-dict=fuzz/dict/$$t.dict"; \
		$(FUZZ_BUILD_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 $$dict \
			-artifact_prefix=$(FUZZ_BUILD_DIR)/crashes/$$t- $(FUZZ_BUILD_DIR)/corpus/$$t fuzz/corpus/$$t \
			|| exit 1; \
	done

# First start: a demo store for this week (generated feed, every download run once). Delete
# $(DEMO_HOME) to start again.
demo: build
	@if [ ! -e "$(DEMO_HOME)/Jvinfo.txt" ]; then \
		echo "Creating the demo store in $(DEMO_HOME) ..."; \
		$(BUILD_DIR)/src/cli/velbrook-cli --home "$(DEMO_HOME)" demo || exit 1; \
	fi

# The main window on the demo store. Without a display, says how to get one.
run: demo
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ] && [ "$${QT_QPA_PLATFORM%%:*}" != offscreen ]; then \
		echo "make run: there is no display to open the window on (DISPLAY and WAYLAND_DISPLAY are unset)."; \
		echo "  On a desktop, run it from a terminal there. On a machine without one:"; \
		echo "    xvfb-run -a make run        # a virtual display (package xvfb)"; \
		echo "    make screenshots            # pictures of the windows in docs/screenshots/"; \
		exit 2; \
	fi
	@$(BUILD_DIR)/src/gui/velbrook --home "$(DEMO_HOME)"

# Pictures of the main and download windows on the demo store, for the README.
screenshots: demo
	@QT_QPA_PLATFORM=offscreen $(BUILD_DIR)/src/gui/velbrook --home "$(DEMO_HOME)" --screenshot docs/screenshots

bench: build
	@$(BUILD_DIR)/bench/velbrook-bench
	@if [ -x $(BUILD_DIR)/bench/velbrook-gui-bench ]; then $(BUILD_DIR)/bench/velbrook-gui-bench; fi

FORMAT_SOURCES = find src tests bench fuzz \( -name '*.cpp' -o -name '*.h' \) -print0

format:
	@$(FORMAT_SOURCES) | xargs -0 clang-format -i

# Fails on any file `make format` would change.
format-check: deps
	@$(FORMAT_SOURCES) | xargs -0 clang-format --dry-run --Werror

clean:
	@rm -rf $(BUILD_DIR) build-asan $(FUZZ_BUILD_DIR)
