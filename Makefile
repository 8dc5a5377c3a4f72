# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBROOK_WERROR=ON
DEMO_HOME ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/velbrook-demo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test demo run screenshots bench format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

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

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)
