# The two commands of the README: `make run` and `make test`.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELBROOK_WERROR=ON
DEMO_HOME ?= $(or $(XDG_DATA_HOME),$(HOME)/.local/share)/velbrook-demo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test run bench format clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# First start: a demo store for this week (generated feed, every download run once); then the
# week's meetings. Delete $(DEMO_HOME) to start again.
run: build
	@if [ ! -e "$(DEMO_HOME)/Jvinfo.txt" ]; then \
		echo "Creating the demo store in $(DEMO_HOME) ..."; \
		$(BUILD_DIR)/src/cli/velbrook-cli --home "$(DEMO_HOME)" demo || exit 1; \
	fi
	@$(BUILD_DIR)/src/cli/velbrook-cli --home "$(DEMO_HOME)" meetings

bench: build
	@$(BUILD_DIR)/bench/velbrook-bench

format:
	@find src tests bench -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	@rm -rf $(BUILD_DIR)
