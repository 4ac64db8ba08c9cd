# Shared by ./run and ./test: installs the Debian packages the build needs
# when they are missing, then configures and builds one build directory:
# every target, or only those named in PLEXO2_TARGETS.
#   plexo2_setup BUILD_DIR [cmake options...]

PLEXO2_PACKAGES="cmake ninja-build g++ libsdl2-dev libgtest-dev libbenchmark-dev libfreetype-dev libsodium-dev pkg-config xfonts-75dpi locales"
# The fuzz build's compiler and its libFuzzer runtime (./test only).
PLEXO2_FUZZ_PACKAGES="clang libclang-rt-14-dev"
# The locale the number tests run under, to show that numbers ignore it.
PLEXO2_TEST_LOCALE="de_DE.UTF-8"

# Installs the packages named (all of PLEXO2_PACKAGES when none are).
plexo2_install_packages() {
  local missing=""
  for p in ${*:-$PLEXO2_PACKAGES}; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Installing:$missing"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing >/dev/null
  else
    echo "Missing packages. Run:  sudo apt-get install -y$missing" >&2
    return 1
  fi
}

# Generates the test locale when it is missing (as root; otherwise prints
# the lines to run).
plexo2_generate_locale() {
  locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$' && return 0
  if [ "$(id -u)" = 0 ]; then
    echo "Generating the locale $PLEXO2_TEST_LOCALE"
    sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen
    locale-gen >/dev/null
  else
    echo "The locale $PLEXO2_TEST_LOCALE is missing. Run:  sudo sh -c \"echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen && locale-gen\"" >&2
    return 1
  fi
}

plexo2_setup() {
  local dir=$1; shift
  plexo2_install_packages || return 1
  cmake -S "$PLEXO2_ROOT" -B "$PLEXO2_ROOT/$dir" -G Ninja "$@" >/dev/null || return 1
  local targets=()
  for t in ${PLEXO2_TARGETS:-}; do targets+=(--target "$t"); done
  cmake --build "$PLEXO2_ROOT/$dir" -j "$(nproc)" "${targets[@]}"
}

# Builds the fuzz targets with clang in their own build directory and runs
# each for PLEXO2_FUZZ_SECONDS (30) on its committed seed corpus; a crash or
# a sanitizer report fails. New inputs go to a scratch directory, so the
# committed corpus stays as it is.
plexo2_fuzz() {
  plexo2_install_packages $PLEXO2_FUZZ_PACKAGES || return 1
  # One target per fuzz/*_fuzz.cpp, as fuzz/CMakeLists.txt builds them.
  local targets="" source
  for source in "$PLEXO2_ROOT"/fuzz/*_fuzz.cpp; do
    source=${source##*/}
    targets="$targets ${source%.cpp}"
  done
  PLEXO2_TARGETS="$targets" plexo2_setup build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DPLEXO2_FUZZ=ON \
    -DPLEXO2_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo || return 1
  local scratch
  scratch=$(mktemp -d)
  for t in $targets; do
    local corpus="$PLEXO2_ROOT/fuzz/corpus/${t%_fuzz}"
    mkdir -p "$scratch/$t"
    echo "Fuzzing $t for ${PLEXO2_FUZZ_SECONDS:-30} s"
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 ASAN_OPTIONS=detect_leaks=1 \
      "$PLEXO2_ROOT/build-fuzz/fuzz/$t" -max_total_time="${PLEXO2_FUZZ_SECONDS:-30}" -max_len=4096 \
      -timeout=10 -artifact_prefix="$scratch/" -print_final_stats=1 "$scratch/$t" "$corpus" \
      || { echo "$t failed: the input is in $scratch" >&2; return 1; }
  done
  rm -rf "$scratch"
}
