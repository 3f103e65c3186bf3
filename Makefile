# Thin wrapper over CMake. `make run` and `make test` install what is missing first.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: install deps configure build run test test-sanitize bench fuzz fuzz-check fuzz-long format clean accuracy deb

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/varnex

test: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Every function on 10^5 arguments against MPFR: a table of wrong displayed digits.
accuracy: configure
	@cmake --build $(BUILD) -j $(JOBS) --target accuracy_report
	./$(BUILD)/accuracy_report

# Both programs, the desktop entry, icon and metadata under $(DESTDIR)$(PREFIX).
install: build
	DESTDIR=$(DESTDIR) cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package, built from a copy of this tree in $(DEB_DIR) (so nothing
# is written beside the checkout) and checked by lintian: $(DEB_DIR)/varnex_*.deb.
DEB_DIR ?= build-deb
deb:
	@scripts/install-deb-deps
	rm -rf $(DEB_DIR) && mkdir -p $(DEB_DIR)/varnex
	tar -c --exclude-vcs --anchored --exclude='./build*' --exclude='./fuzz-out' . \
	  | tar -x -C $(DEB_DIR)/varnex
	cd $(DEB_DIR)/varnex && dpkg-buildpackage -us -uc -b
	lintian --fail-on error,warning $(DEB_DIR)/varnex_*.deb
	@ls $(DEB_DIR)/*.deb

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize:
	$(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DVARNEX_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug"

bench:
	$(MAKE) build BUILD=build-bench CMAKE_FLAGS="-DVARNEX_BENCH=ON -DVARNEX_TESTS=OFF -DVARNEX_UI=ON -DCMAKE_BUILD_TYPE=Release"
	@for b in build-bench/bench_*; do [ -f "$$b" ] && [ -x "$$b" ] || continue; echo "== $$b"; $$b || exit 1; done
	@echo "== start-up against a bare Qt window"
	QT_QPA_PLATFORM=$${QT_QPA_PLATFORM:-offscreen} build-bench/startup_ratio build-bench/startup_probe

fuzz: deps
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DVARNEX_FUZZ=ON \
	  -DVARNEX_TESTS=OFF -DVARNEX_UI=OFF >/dev/null
	cmake --build build-fuzz -j $(JOBS)

# Each fuzz target built and run briefly from its seeds, so that neither the
# targets nor their build can break unseen (CI runs it). What it finds goes to
# build-fuzz, never into the seeds.
fuzz-check: fuzz
	@for t in $(FUZZ_TARGETS); do \
	  echo "== fuzz_$$t"; scratch=build-fuzz/check/$$t; rm -rf $$scratch; mkdir -p $$scratch; \
	  build-fuzz/fuzz_$$t -runs=5000 -artifact_prefix=build-fuzz/ $$scratch fuzz/corpus/$${t%_roundtrip} \
	    > $$scratch.log 2>&1 || { tail -40 $$scratch.log; exit 1; }; \
	  grep -E "^#[0-9]+.*DONE" $$scratch.log; \
	done

# Each fuzz target for FUZZ_SECONDS, from the seed corpora in fuzz/corpus; the
# corpora it grows stay in build-fuzz. Prints executions, coverage and findings.
FUZZ_SECONDS ?= 3600
FUZZ_TARGETS ?= eval usav usav_roundtrip vsav tsav rlis
fuzz-long: fuzz
	@for t in $(FUZZ_TARGETS); do \
	  seeds=fuzz/corpus/$${t%_roundtrip}; grown=build-fuzz/corpus/$$t; mkdir -p $$grown; \
	  echo "== fuzz_$$t, $(FUZZ_SECONDS) s"; \
	  build-fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=build-fuzz/ \
	    $$grown $$seeds 2>&1 | grep -E "^#[0-9]+.*DONE|number_of_executed_units|ERROR|SUMMARY|crash-" ; \
	done

format:
	clang-format -i $$(git ls-files '*.cc' '*.h')

clean:
	rm -rf build build-asan build-bench build-fuzz build-deb
