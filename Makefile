# Thin wrappers over cmake/ctest. `make run` and `make test` work on a fresh Debian machine.
BUILD ?= build
JOBS  ?= $(shell nproc)

.PHONY: deps configure build run test bench screenshots clean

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

bench: build
	./scripts/install-deps --bench
	./scripts/run-benchmarks $(BUILD)

screenshots: build
	QT_QPA_PLATFORM=offscreen ./$(BUILD)/app/npcalc --screenshots $(BUILD)/screenshots

clean:
	rm -rf $(BUILD)
