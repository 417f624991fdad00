# The two commands a player or developer needs: `make run` and `make test`.
# Both install what is missing first (tools/bootstrap.sh), so a fresh Debian 12
# machine needs nothing else.

JOBS      ?= $(shell nproc)
BUILD     ?= build
RELEASE   := $(BUILD)/release
ASAN      := $(BUILD)/asan
BENCHDIR  := $(BUILD)/bench
FUZZFAST  := $(BUILD)/fuzzfast
TSAN      := $(BUILD)/tsan
# The tests whose code starts threads of its own: the hint's and the warning's searches.
TSAN_TESTS ?= Hint|DeadBlock
FUZZ_SECONDS ?= 60
FUZZ_RUNS ?= 1000000

# CI=1 (or WERROR=ON) makes warnings errors and WERROR=OFF lifts that; without
# either, a build tree keeps what it was configured with. The flag is part of
# every compile command, so a plain `make run` that turned it off again after
# `CI=1 make test` would rebuild the whole tree. Only the first CI build of a
# tree made without it compiles everything again, as the check needs.
WERROR    ?= $(if $(CI),ON)

.PHONY: run test build game deps game-deps package bench fuzz fuzz-fast tsan clean

deps:
	@mkdir -p $(BUILD)
	@tools/bootstrap.sh > $(BUILD)/sdl3-location

game-deps:
	@mkdir -p $(BUILD)
	@tools/bootstrap.sh game > $(BUILD)/sdl3-location

# SDL3 is either the system's ("system") or our own build in a prefix.
sdl_prefix = $(shell cat $(BUILD)/sdl3-location 2>/dev/null | tail -n 1 | grep -v '^system$$')

define configure
	cmake -S . -B $(1) -G Ninja -DCMAKE_PREFIX_PATH="$(sdl_prefix)" $(if $(WERROR),-DVELLMARCH_WERROR=$(WERROR)) $(2) > /dev/null
endef

# The game alone, without the test tools and test programs: all a player's first
# `make run` waits for. Switching the tests off and on again only regenerates the
# build files; nothing already compiled is rebuilt.
game: game-deps
	$(call configure,$(RELEASE),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLMARCH_TESTS=OFF)
	cmake --build $(RELEASE) -j $(JOBS) --target vellmarch

build: deps
	$(call configure,$(RELEASE),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLMARCH_TESTS=ON)
	cmake --build $(RELEASE) -j $(JOBS)

run: game
	$(RELEASE)/vellmarch

test: build
	$(call configure,$(ASAN),-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVELLMARCH_SANITIZE=ON -DVELLMARCH_FUZZ=ON)
	cmake --build $(ASAN) -j $(JOBS)
	cd $(RELEASE) && ctest --output-on-failure -j $(JOBS)
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

# The Debian package (build/vellmarch_<version>_<arch>.deb) of the game as `make run` builds it.
package: game
	packaging/build_deb.sh $(RELEASE) $(BUILD)

# Data races: the world tests built with ThreadSanitizer, running those that start threads.
# Not part of `make test`; run it after changing code that a worker thread reaches.
tsan: deps
	$(call configure,$(TSAN),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVELLMARCH_TSAN=ON)
	cmake --build $(TSAN) -j $(JOBS) --target test_world
	cd $(TSAN) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'

bench: deps
	$(call configure,$(BENCHDIR),-DCMAKE_BUILD_TYPE=Release -DVELLMARCH_TESTS=OFF -DVELLMARCH_BENCH=ON)
	cmake --build $(BENCHDIR) -j $(JOBS)
	@for b in $(BENCHDIR)/bench/bench_*; do \
	  [ -x "$$b" ] || continue; out=$$b.out; \
	  "$$b" > $$out; status=$$?; grep -v '^row	' $$out; [ $$status -eq 0 ] || exit 1; \
	done
	@echo; bench/table.sh $(BENCHDIR)/bench/bench_*.out

fuzz: deps
	$(call configure,$(ASAN),-DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVELLMARCH_SANITIZE=ON -DVELLMARCH_FUZZ=ON)
	cmake --build $(ASAN) -j $(JOBS)
	@for f in $(ASAN)/fuzz/fuzz_*; do \
	  name=$$(basename $$f); mkdir -p $(BUILD)/corpus/$$name; \
	  $$f -max_total_time=$(FUZZ_SECONDS) $(BUILD)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

# Volume without sanitizers: each fuzzer runs FUZZ_RUNS inputs, one at a time and
# at the lowest priority, growing its corpus in the build tree. Replay what it finds
# under the sanitizers with `make fuzz` or the corpus tests of `make test`.
fuzz-fast: deps
	$(call configure,$(FUZZFAST),-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVELLMARCH_TESTS=OFF -DVELLMARCH_FUZZ=ON)
	cmake --build $(FUZZFAST) -j $(JOBS)
	@for f in $(FUZZFAST)/fuzz/fuzz_*; do \
	  name=$$(basename $$f); mkdir -p $(FUZZFAST)/corpus/$$name; \
	  nice -n 19 $$f -runs=$(FUZZ_RUNS) -print_final_stats=1 -close_fd_mask=1 $(FUZZFAST)/corpus/$$name fuzz/corpus/$$name || exit 1; \
	done

clean:
	rm -rf $(BUILD)
