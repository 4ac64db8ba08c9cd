# Shared by ./run and ./test: installs the Debian packages the build needs
# when they are missing, then configures and builds one build directory:
# every target, or only those named in PLEXO2_TARGETS.
#   plexo2_setup BUILD_DIR [cmake options...]

PLEXO2_PACKAGES="cmake ninja-build g++ libsdl2-dev libgtest-dev libbenchmark-dev libfreetype-dev xfonts-75dpi locales"
# The locale the number tests run under, to show that numbers ignore it.
PLEXO2_TEST_LOCALE="de_DE.UTF-8"

plexo2_install_packages() {
  local missing=""
  for p in $PLEXO2_PACKAGES; do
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
