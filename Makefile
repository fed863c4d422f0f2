# The two commands of the README: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# clang: GCC 12 destroys lambda captures inside co_await expressions twice (a use-after-free in every timed
# sequence that waits on a condition); see the regression test ConditionCapturesAreReleasedExactlyOnce.
CC_FLAGS ?= -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CC_FLAGS)

# The sanitizer build (clang, ASan + UBSan) that `make test-asan` and `make fuzz` share, and each fuzz target's time.
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 30

.PHONY: deps build run test test-asan fuzz bench clean server-run

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/brindle $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: deps
	@JOBS=$(JOBS) bash scripts/test-asan.sh $(ASAN_BUILD)

fuzz: deps
	@JOBS=$(JOBS) bash scripts/run-fuzz.sh $(FUZZ_SECONDS) $(ASAN_BUILD)

bench: build
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; $$b --benchmark_min_time=0.2; done

# The online service on 127.0.0.1:$${BRINDLE_SERVER_PORT:-8787} with a scratch PostgreSQL and Redis under $(BUILD)/.
server-run: build
	@bash scripts/server-run.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
