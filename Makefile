# The README's two commands, and the sanitizer run that CI adds.
BUILD_DIR := build
SANITIZE_DIR := build-sanitize
FUZZ_DIR := build-fuzz
FUZZ_SECONDS := 30
JOBS := $(shell nproc)

.PHONY: setup build run test test-sanitize fuzz fuzz-run

# A plain `make` builds, as the README's first step says.
.DEFAULT_GOAL := build

setup:
	@bash scripts/setup

build: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(BUILD_DIR)

# The sample from a fresh data folder, played by its own input script: the loading screen, the
# lobby with the tutorial, a level won and the lobby again.
run: build
	@rm -rf $(BUILD_DIR)/run-data
	./$(BUILD_DIR)/gamehost --screen 540x1200 --input content/Input/win.txt --frames 600 --data $(BUILD_DIR)/run-data

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

test-sanitize: setup
	@cmake -S . -B $(SANITIZE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAMEHOST_SANITIZE=ON > /dev/null
	@cmake --build $(SANITIZE_DIR)
	ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# libFuzzer targets, with clang; fuzz-run runs each for FUZZ_SECONDS.
fuzz: setup
	@cmake -S fuzz -B $(FUZZ_DIR) -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo > /dev/null
	@cmake --build $(FUZZ_DIR)

fuzz-run: fuzz
	@bash scripts/run-fuzzers $(FUZZ_DIR) $(FUZZ_SECONDS)
