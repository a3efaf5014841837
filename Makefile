# Thin wrappers; the scripts hold the logic.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: setup build run test bench fmt fuzz

setup:
	scripts/setup

build: setup
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(BUILD_DIR) -j$(JOBS)

# Starts the service on the embedded default (SQLite in the data directory).
run: build
	BUILD_DIR=$(BUILD_DIR) scripts/run

test: build
	scripts/test

bench: build
	bench/run-all

# Ten minutes of coverage-guided fuzzing of the request parser (needs clang-14).
fuzz: build
	cmake --build $(BUILD_DIR) --target parser_fuzz_long

fmt:
	git ls-files '*.cpp' '*.hpp' '*.h' | xargs clang-format -i
