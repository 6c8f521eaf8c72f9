# Drives CMake. `make test` and `make run` work on a fresh Debian machine:
# both install what is missing first (scripts/setup), `make run` only what
# building and running the program need, `make test` the test tools too.
BUILD    ?= build
# The hardened build of `make check-asan`: ASan, UBSan, _GLIBCXX_ASSERTIONS.
ASAN_BUILD ?= build-asan
JOBS     ?= 2
PREFIX   ?= $(HOME)/vardin
DEMO     ?= demo
WERROR   := $(if $(CI),ON,OFF)
# What the window needs to open on the sample: no test and no benchmark.
RUN_TARGETS := vardin hamlog50 sample_database

# The folders reach the recipes through the environment and are quoted there,
# so blanks, quotes and non-ASCII characters in them stay one argument.
export BUILD DEMO ASAN_BUILD
# PREFIX as typed: a "$" in it is a character of the folder's name, never a
# variable or a function make would expand (the default is expanded once).
# It is not exported, as exporting would expand it.
unexport PREFIX
prefix_text = $(if $(filter file,$(origin PREFIX)),$(PREFIX),$(value PREFIX))
quoted_prefix = '$(subst ','\'',$(prefix_text))'

.PHONY: all setup setup-run configure configure-run build program test check-asan check-format bench run screenshots install uninstall fuzz clean

all: build

setup:
	@bash scripts/setup test

setup-run:
	@bash scripts/setup run

setup-deb:
	@bash scripts/setup deb

# The tests are built when GoogleTest is there; `make test` requires them.
configure-run: setup-run
	cmake -S . -B "$$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDIN_WERROR=$(WERROR)

configure: setup
	cmake -S . -B "$$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDIN_WERROR=$(WERROR) -DVARDIN_TESTS=ON

build: configure
	cmake --build "$$BUILD" -j$(JOBS)

program: configure-run
	cmake --build "$$BUILD" -j$(JOBS) --target $(RUN_TARGETS)

test: build
	ctest --test-dir "$$BUILD" --output-on-failure -j$(JOBS)

# The suite again on a build with every sanitizer report fatal, in a folder
# of its own.
check-asan: setup
	cmake -S . -B "$$ASAN_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARDIN_WERROR=$(WERROR) -DVARDIN_TESTS=ON -DVARDIN_SANITIZE=ON
	cmake --build "$$ASAN_BUILD" -j$(JOBS)
	ctest --test-dir "$$ASAN_BUILD" --output-on-failure -j$(JOBS)

# Every tracked C++ file as the root .clang-format lays it out.
check-format: setup
	git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format --dry-run -Werror

bench: configure
	cmake --build "$$BUILD" -j$(JOBS) --target benchmarks
	"$$BUILD/bin/bench_hamlog50"
	"$$BUILD/bin/bench_conversion"
	"$$BUILD/bin/bench_cli"
	"$$BUILD/bin/bench_places"

run: program
	@bash scripts/run-demo "$$BUILD" "$$DEMO"

# The guide's pictures (docs/*.png) taken again from the real window on the
# sample database, on an X server of their own.
screenshots: configure
	cmake --build "$$BUILD" -j$(JOBS) --target vardin hamlog50 hamlog-write
	@bash scripts/screenshots "$$BUILD" docs

install: configure-run
	cmake --build "$$BUILD" -j$(JOBS) --target installed
	@bash scripts/install "$$BUILD" $(quoted_prefix)

uninstall:
	@bash scripts/uninstall $(quoted_prefix)

.PHONY: setup-deb deb check-deb clean-deb

# The Debian package, built from a copy of the tree in build-deb/, into dist/.
deb: setup-deb
	@bash scripts/build-deb

# The package built, checked by lintian, unpacked and run on a fake Wine
# prefix whose database hamlog-write writes.
check-deb: deb configure-run
	cmake --build "$$BUILD" -j$(JOBS) --target hamlog-write
	@bash scripts/check-deb "$$BUILD/bin/hamlog-write"

# `make clean` takes the package's build and output away too.
clean: clean-deb
clean-deb:
	rm -rf build-deb dist

clean:
	rm -rf "$$BUILD" "$$ASAN_BUILD" "$$DEMO"
