# Front door of the build. `make run` plays the game, `make test` runs every test twice: a normal
# build and one with AddressSanitizer and UndefinedBehaviorSanitizer, and between them a short run
# of each fuzz target (a clang build of its own), and the web build played in headless Chromium as
# on a phone (`make web` builds it, `make serve` serves it). `make fuzz` fuzzes for long, `make soak`
# soaks.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 12
FUZZ_LONG_SECONDS ?= 600
SOAK_SCALE ?= 10
WEB_BUILD ?= build-web
PORT ?= 8080
HOST ?= 0.0.0.0
ARGS ?=

.PHONY: all deps build run test test-normal test-asan test-fuzz fuzz-build bench soak fuzz format \
  clean web serve test-web

all: build

deps:
	@scripts/install-deps

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

# The game alone: tests and benchmarks are built by `make test` and `make bench`.
run: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target blockpuzzle
	./$(BUILD)/blockpuzzle $(ARGS)

test: test-normal test-web test-fuzz test-asan

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

$(ASAN_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DBP_SANITIZE=ON -DBP_BENCH=OFF

test-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --output-on-failure -j$(JOBS)

$(FUZZ_BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DBP_FUZZ=ON -DBP_SANITIZE=ON -DBP_BENCH=OFF

fuzz-build: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzz_targets

test-fuzz: fuzz-build
	scripts/fuzz-run $(FUZZ_BUILD) $(FUZZ_SECONDS)

fuzz: fuzz-build
	scripts/fuzz-run $(FUZZ_BUILD) $(FUZZ_LONG_SECONDS)

bench: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS) --target bp_bench
	./$(BUILD)/bp_bench

# The soak tests of tests/app/soak_test.cpp, SOAK_SCALE times as long as their bounded run in
# `make test`, under the sanitizers.
soak: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j$(JOBS) --target test_app
	cd $(ASAN_BUILD) && BP_SOAK_SCALE=$(SOAK_SCALE) ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./test_app --gtest_filter='SoakTest.*'

format:
	find platform board modes flow screens effects scenes app tests bench fuzz -name '*.h' -o -name '*.cpp' \
	  | xargs clang-format -i

# The web build: build-web/ holds the page to serve; the WebAssembly libraries it links are built
# once into build-web-deps/ (scripts/web-deps), which `make clean` keeps.
web: deps
	scripts/web-build $(WEB_BUILD)

# Serves the web build on every interface (HOST=127.0.0.1 keeps it to this machine), and prints the
# addresses to open on a phone of the same network.
serve: web
	node web/serve.mjs --dir $(WEB_BUILD) --host $(HOST) --port $(PORT)

# The web build played in headless Chromium as a phone, compared with the desktop build.
test-web: build web
	cd web && BP_WEB_DIR=$(abspath $(WEB_BUILD)) BP_GAME=$(abspath $(BUILD))/blockpuzzle \
	  node --test tests/

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD) $(WEB_BUILD)-obj
