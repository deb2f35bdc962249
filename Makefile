# Thin wrappers over cmake/ctest. `make run` and `make test` work on a fresh Debian machine.
BUILD ?= build
JOBS  ?= $(shell nproc)
# make sanitize: every test under AddressSanitizer and UndefinedBehaviorSanitizer.
SANITIZE_BUILD ?= build-sanitize
# make fuzz: every fuzz target for FUZZ_SECONDS seconds (clang and libFuzzer).
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
# make install: the program, its desktop entry, icons, file type, metadata and manual page under
# PREFIX (with DESTDIR in front when staging). make package: the Debian package in $(BUILD)/.
PREFIX ?= /usr/local

# The first fault ends the program with its report; leaks are reported at the exit. The leaks
# of system libraries that are not ours are suppressed (the file says which and why).
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1 \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitize/lsan.supp:print_suppressions=0

.PHONY: deps configure build run test sanitize fuzz bench screenshots install package clean

deps:
	./scripts/install-deps

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/app/npcalc

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNPCALC_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen \
	  ctest --output-on-failure -j $(JOBS)

fuzz:
	./scripts/install-deps --fuzz
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNPCALC_FUZZ=ON \
	  -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	./scripts/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

bench: build
	./scripts/install-deps --bench
	./scripts/run-benchmarks $(BUILD)

screenshots: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/app/npcalc --screenshots $(BUILD)/screenshots

# Configures and builds only when there is no build yet, so that `sudo make install` after a
# build only copies files and leaves nothing in the build folder owned by root.
install:
	@test -f $(BUILD)/CMakeCache.txt || $(MAKE) build
	cmake --build $(BUILD) -j $(JOBS)
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The .deb of the installed tree under /usr (CPack, dependencies from dpkg-shlibdeps), checked
# by lintian: an error fails the target, warnings are shown.
package: build
	./scripts/install-deps --package
	rm -f $(BUILD)/npcalc_*.deb
	cd $(BUILD) && cpack
	lintian --fail-on error $(BUILD)/npcalc_*.deb

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
