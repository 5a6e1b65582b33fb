# Single entry point. `make run` plays the game, `make test` builds and passes every test.
# Both install the Debian packages they need first (scripts/setup-deps is idempotent).
JOBS ?= $(shell nproc)

.PHONY: run test test-asan bench fuzz format deps clean

deps:
	@scripts/setup-deps

run: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	./build/release/app/brewline $(ARGS)

test: deps
	cmake --preset debug
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug -j $(JOBS)

test-asan: deps
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

bench: deps
	cmake --preset release
	cmake --build --preset release -j $(JOBS)
	@for b in build/release/bench/bench_*; do echo "== $$b"; $$b; done

fuzz: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
