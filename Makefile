# Drives CMake. `make test` and `make run` work on a fresh Debian machine:
# both install what is missing first (scripts/setup).
BUILD    ?= build
JOBS     ?= 2
PREFIX   ?= $(HOME)/vardin
DEMO     ?= demo
WERROR   := $(if $(CI),ON,OFF)

.PHONY: all setup configure build test run install fuzz clean

all: build

setup:
	@bash scripts/setup

configure: setup
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDIN_WERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j$(JOBS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS)

run: build
	@bash scripts/run-demo $(BUILD) $(DEMO)

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD) $(DEMO)
