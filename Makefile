# Drives CMake. `make test` and `make run` work on a fresh Debian machine:
# both install what is missing first (scripts/setup).
BUILD    ?= build
JOBS     ?= 2
PREFIX   ?= $(HOME)/vardin
DEMO     ?= demo
WERROR   := $(if $(CI),ON,OFF)
# What the window needs to open on the sample: no test and no benchmark.
RUN_TARGETS := vardin hamlog50 sample_database

# The folders reach the recipes through the environment and are quoted there,
# so blanks, quotes and non-ASCII characters in them stay one argument.
export BUILD PREFIX DEMO

.PHONY: all setup configure build program test bench run install uninstall fuzz clean

all: build

setup:
	@bash scripts/setup

configure: setup
	cmake -S . -B "$$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDIN_WERROR=$(WERROR)

build: configure
	cmake --build "$$BUILD" -j$(JOBS)

program: configure
	cmake --build "$$BUILD" -j$(JOBS) --target $(RUN_TARGETS)

test: build
	ctest --test-dir "$$BUILD" --output-on-failure -j$(JOBS)

bench: configure
	cmake --build "$$BUILD" -j$(JOBS) --target benchmarks
	"$$BUILD/bin/bench_hamlog50"
	"$$BUILD/bin/bench_conversion"

run: program
	@bash scripts/run-demo "$$BUILD" "$$DEMO"

install: configure
	cmake --build "$$BUILD" -j$(JOBS) --target installed
	@bash scripts/install "$$BUILD" "$$PREFIX"

uninstall:
	@bash scripts/uninstall "$$PREFIX"

clean:
	rm -rf "$$BUILD" "$$DEMO"
