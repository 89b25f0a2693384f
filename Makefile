# Vikanto7: the two commands of the README (run, test) and a few more.
# Every target installs what is missing first, through scripts/install-deps.sh.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
BENCH_BUILD ?= build-bench
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
FUZZ_PARALLEL ?= $(JOBS)
ARGS ?=
PREFIX ?= /usr/local
DESTDIR ?=
# The Debian package is built with the hardening flags Debian's own packages use.
DEB_FLAGS ?= -DCMAKE_CXX_FLAGS="-D_FORTIFY_SOURCE=2 -fstack-protector-strong -fstack-clash-protection" \
  -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now"

.PHONY: all deps build run test test-asan bench fuzz soak e2e install deb clean

all: build

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIKANTO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vikanto7 $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The sync's random runs against real servers, for SOAK_SECONDS seconds.
SOAK_SECONDS ?= 1800
soak: build
	SOAK=$$(mktemp -d) && mkdir -m 700 $$SOAK/run && HOME=$$SOAK XDG_DATA_HOME=$$SOAK/.local/share XDG_CONFIG_HOME=$$SOAK/.config \
	  XDG_RUNTIME_DIR=$$SOAK/run QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8 \
	  VIKANTO_SOAK_SECONDS=$(SOAK_SECONDS) QTEST_FUNCTION_TIMEOUT=$$(( ($(SOAK_SECONDS) + 900) * 1000 )) \
	  ./$(BUILD)/tests/synk_test_slumpsynk slumpade_foljder; rc=$$?; rm -rf $$SOAK; exit $$rc

e2e: build
	ctest --test-dir $(BUILD) --output-on-failure -L e2e

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVIKANTO_SANITIZE=ON -DVIKANTO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE e2e

bench:
	@bash scripts/install-deps.sh --bench
	cmake -S . -B $(BENCH_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DVIKANTO_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(BENCH_BUILD) -j $(JOBS) --target vikanto_bench
	./$(BENCH_BUILD)/bench/vikanto_bench $(ARGS)

# Every fuzz/fuzz_<name>.cpp is a target; each runs for FUZZ_SECONDS seconds,
# FUZZ_PARALLEL of them at a time, with its seeds from fuzz/corpus/<name>/
# when there are any (fuzz/kor.sh runs one).
# FUZZ_SKIP names targets left out of a run (FUZZ_SKIP=fuzz_<name> ...).
FUZZ_SKIP ?=
FUZZ_TARGETS := $(filter-out $(FUZZ_SKIP),$(patsubst fuzz/%.cpp,%,$(wildcard fuzz/fuzz_*.cpp)))

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIKANTO_FUZZ=ON -DVIKANTO_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_alla
	@echo "fuzz: $(words $(FUZZ_TARGETS)) targets, $(FUZZ_SECONDS) s each, $(FUZZ_PARALLEL) at a time"
	@printf '%s\n' $(FUZZ_TARGETS) | xargs -P $(FUZZ_PARALLEL) -n 1 bash fuzz/kor.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

# The program, its desktop entry, MIME type, icons, metadata and manual page
# under $(PREFIX); DESTDIR stages the files elsewhere, as packagers do.
install: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIKANTO_BENCH=OFF \
	  -DCMAKE_INSTALL_PREFIX=$(PREFIX) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target vikanto7 vikanto7-sok vikanto_ikoner vikanto_paketfiler
	DESTDIR=$(DESTDIR) cmake --install $(BUILD)

# $(BUILD)/vikanto7_<version>-1_<arch>.deb, installed under /usr.
deb: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVIKANTO_BENCH=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr $(DEB_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target vikanto7 vikanto7-sok vikanto_ikoner vikanto_paketfiler
	cd $(BUILD) && cpack -G DEB

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(BENCH_BUILD)
