# Single entry point. `make run` plays the game, `make test` builds and passes every test.
# Both install the Debian packages they need first (scripts/setup-deps is idempotent).
JOBS ?= $(shell nproc)

.PHONY: run test test-asan bench fuzz fuzz-smoke soak lint format format-check deps clean

deps:
	@scripts/setup-deps

# Builds the game's own target only: the tests, tools and benchmarks wait for `make test` and
# `make bench`.
run: deps
	cmake --preset release
	cmake --build --preset release --target brewline -j $(JOBS)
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

# Each fuzz target a few seconds (FUZZ_SECONDS), as CI runs them.
fuzz-smoke: fuzz
	scripts/fuzz-smoke

# The kill -9 loop against the runner on one data folder (KILLS rounds, default 300).
soak: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS) --target brewline-sim
	scripts/soak

# clang-tidy with the repository's .clang-tidy, where every finding is an error, over every
# project source: the debug build's compile database names all but the fuzz targets, which only
# the clang fuzz preset builds. Configuring is enough; nothing is generated at build time.
lint: deps
	cmake --preset debug >/dev/null
	cmake --preset fuzz >/dev/null
	run-clang-tidy -p build/debug -j $(JOBS) -quiet '^$(CURDIR)/(src|app|tests|bench)/'
	run-clang-tidy -p build/fuzz -j $(JOBS) -quiet '^$(CURDIR)/fuzz/'

format:
	@git ls-files '*.h' '*.cpp' | xargs clang-format -i

format-check: deps
	@git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run -Werror

clean:
	rm -rf build
