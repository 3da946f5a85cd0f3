# Two entry points: `make run` and `make test`. Both install what is missing first.

JOBS ?= $(shell nproc)
export CCACHE_DIR ?= /var/cache/quorlen-ccache
export CCACHE_MAXSIZE ?= 5G
# Paths are hashed relative to the checkout, so a fresh clone elsewhere reuses the cache.
export CCACHE_BASEDIR ?= $(CURDIR)
export CCACHE_NOHASHDIR ?= true

RELEASE_DIR := build/release
TEST_DIR := build/test
TSAN_DIR := build/tsan

.PHONY: setup check run build test tsan bench clean

setup:
	@bash scripts/setup

$(RELEASE_DIR)/build.ninja:
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORLEN_BUILD_TESTS=OFF

build: setup $(RELEASE_DIR)/build.ninja
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	@bash scripts/setup --desktop-entry $(CURDIR)/$(RELEASE_DIR)/App/Sources/quorlen
	@bash scripts/run-app $(RELEASE_DIR)/App/Sources/quorlen

# Line tables only, as in the ThreadSanitizer build: sanitizer reports keep their files and
# lines, and the tree takes a fraction of the disk full debug information would.
$(TEST_DIR)/build.ninja:
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORLEN_SANITIZE=ON \
		-DQUORLEN_BUILD_BENCH=OFF -DQUORLEN_WERROR=ON \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"

check: setup
	bash scripts/check-format
	python3 scripts/check-layers

test: check $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS)

$(TSAN_DIR)/build.ninja:
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORLEN_TSAN=ON \
		-DQUORLEN_BUILD_BENCH=OFF -DQUORLEN_WERROR=ON \
		-DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1"

# The index and app tests again under ThreadSanitizer; Tests/tsan.supp says what it leaves out.
# Tests that start processes fork while other threads run, which ThreadSanitizer allows only
# when told to.
tsan: setup $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target quorlen_index_tests quorlen_app_tests
	cd $(TSAN_DIR) && TSAN_OPTIONS="suppressions=$(CURDIR)/Tests/tsan.supp second_deadlock_stack=1 die_after_fork=0" \
		ctest --output-on-failure -j $(JOBS)

bench: build
	@for b in $(RELEASE_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build
