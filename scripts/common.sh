# Shared by the scripts in this folder: installing what the build needs, configuring and
# building, and starting a virtual X display when there is none. Source it; do not run it.

VELLOMAR_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Debian packages that building and playing need: the compiler, GL and GLUT, sound, and a
# virtual display with a screenshot tool for playing where there is no display.
VELLOMAR_PLAY_PACKAGES=(
  g++ cmake make pkg-config
  freeglut3-dev libglu1-mesa-dev libgl1-mesa-dev libgl1-mesa-dri
  libopenal-dev libopenal-data libsndfile1-dev libmpg123-dev
  xvfb xauth x11-utils libstb-dev
)
# What the tests, benchmarks, fuzzing and packaging need besides.
VELLOMAR_TEST_PACKAGES=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xdotool sox clang libclang-rt-14-dev
  netpbm man-db appstream desktop-file-utils debhelper dpkg-dev lintian
)

# What replaying recordings on other builds needs (scripts/replay-builds): the cross compiler
# and qemu-user for aarch64, Emscripten and its node for WebAssembly (clang is a test package).
VELLOMAR_REPLAY_PACKAGES=(g++-aarch64-linux-gnu qemu-user emscripten)

# Installs whichever of the packages for playing, and of those named, are missing; does
# nothing when all are there.
ensure_packages() {
  install_missing "${VELLOMAR_PLAY_PACKAGES[@]}" "$@"
}

# Installs whichever of the named packages are missing.
install_missing() {
  local missing=() p
  for p in "$@"; do
    package_installed "$p" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The same, with everything the tests and the other tools need as well.
ensure_test_packages() {
  ensure_packages "${VELLOMAR_TEST_PACKAGES[@]}" "$@"
}

package_installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

# Configures the tree in $1 with the CMake arguments that follow (again only when they change).
configure_tree() {
  local dir=$1; shift
  local stamp="$dir/.vellomar-configure-args"
  if [ ! -f "$dir/CMakeCache.txt" ] || [ "$(cat "$stamp" 2>/dev/null)" != "$*" ]; then
    cmake -S "$VELLOMAR_ROOT" -B "$dir" "$@" >/dev/null
    echo "$*" > "$stamp"
  fi
}

# The main build tree's settings, shared by play and test so neither reconfigures for the
# other. CI treats warnings as errors. The test programs are built once GoogleTest is there:
# scripts/play installs only what playing needs, and scripts/test the rest.
main_tree_args() {
  local werror=OFF tests=OFF
  [ -n "${CI:-}" ] && werror=ON
  package_installed libgtest-dev && package_installed libgmock-dev && tests=ON
  echo "-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELLOMAR_WERROR=$werror -DVELLOMAR_TESTS=$tests"
}

# The sanitizer tree (AddressSanitizer and UndefinedBehaviorSanitizer), shared by test and soak.
VELLOMAR_ASAN_ARGS=(-DCMAKE_BUILD_TYPE=Debug
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined")

# Sanitizer settings for what runs from the sanitizer tree $1: stop at the first report with a
# status of its own (66, not the game's 1 for a bad file); keep shared libraries loaded to the
# end (tests/keep_loaded.cpp, built into $1), and leave out the leaks that the system's GL
# libraries keep by themselves, by their names (tests/lsan.supp).
use_sanitizer_options() {
  local tree=$1
  mkdir -p "$tree"
  if [ ! -f "$tree/keep_loaded.so" ] || [ "$VELLOMAR_ROOT/tests/keep_loaded.cpp" -nt "$tree/keep_loaded.so" ]; then
    c++ -shared -fPIC -O2 -o "$tree/keep_loaded.so" "$VELLOMAR_ROOT/tests/keep_loaded.cpp"
  fi
  export LD_PRELOAD="$tree/keep_loaded.so"
  # The preloaded library comes before the sanitizer runtime in the load order; it intercepts
  # nothing that the runtime does.
  export ASAN_OPTIONS="detect_leaks=1:strict_string_checks=1:exitcode=66:verify_asan_link_order=0"
  export LSAN_OPTIONS="suppressions=$VELLOMAR_ROOT/tests/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=66"
  # llvmpipe draws on the calling thread: LeakSanitizer's check at exit, which stops every
  # thread, now and then crashed on the renderer's threads as they were torn down.
  export LP_NUM_THREADS=0
}

# Configures and builds the whole tree in $1 with the CMake arguments that follow.
build_tree() {
  local dir=$1
  configure_tree "$@"
  cmake --build "$dir" -j "$(nproc)"
}

# Starts Xvfb on a free display unless one is usable already; exports DISPLAY.
# The server is stopped when the calling shell exits.
ensure_display() {
  if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    return 0
  fi
  local n
  for n in $(seq 90 140); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    # -noreset: a server that resets when its last client leaves refuses the next for a moment.
    Xvfb ":$n" -noreset -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
    VELLOMAR_XVFB_PID=$!
    local i
    for i in $(seq 1 50); do
      if DISPLAY=":$n" xdpyinfo >/dev/null 2>&1; then
        export DISPLAY=":$n"
        trap 'kill $VELLOMAR_XVFB_PID 2>/dev/null' EXIT
        return 0
      fi
      kill -0 $VELLOMAR_XVFB_PID 2>/dev/null || break
      sleep 0.1
    done
    kill $VELLOMAR_XVFB_PID 2>/dev/null
  done
  echo "Could not start a virtual X display (Xvfb)" >&2
  return 1
}

# ---- The browser build (scripts/play-web and the browser tests) ----

# Debian packages for building the page and testing it in a real browser, apart from the rest.
# (emscripten brings Node.js; npm is Debian's only where no npm is installed already, since a
# Node.js from elsewhere carries its own.)
VELLOMAR_WEB_PACKAGES=(emscripten chromium sox)

# Installs whichever of the browser build's packages are missing. Debian's npm is installed
# only where there is no npm at all: it cannot stand beside a Node.js that brings its own.
ensure_web_packages() {
  local npm=()
  command -v npm >/dev/null || npm=(npm)
  install_missing "${VELLOMAR_WEB_PACKAGES[@]}" "${npm[@]}"
}

# Builds the page (the game through the GL layer in gl1/, with Debian's Emscripten) into
# build-web/page/. emcc's optimizer needs the system's node modules on NODE_PATH.
build_web_page() {
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
  local dir="$VELLOMAR_ROOT/build-web"
  if [ ! -f "$dir/CMakeCache.txt" ]; then
    emcmake cmake -S "$VELLOMAR_ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)"
}

# Installs the npm packages of the lock file in $2 (a folder of the source tree) into
# build/$1/node_modules, again only when the lock file changes; $3 is one of them, to see that
# they are there.
ensure_node_modules() {
  local dir="$VELLOMAR_ROOT/build/$1" from="$VELLOMAR_ROOT/$2" lock="$VELLOMAR_ROOT/$2/package-lock.json"
  if [ -d "$dir/node_modules/$3" ] && cmp -s "$lock" "$dir/package-lock.json"; then
    return 0
  fi
  mkdir -p "$dir"
  cp "$from/package.json" "$lock" "$dir/"
  (cd "$dir" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

# puppeteer-core (driving Chromium) and axe-core (the accessibility checks) for the browser tests.
ensure_browser_node_modules() { ensure_node_modules browser-node tests/browser puppeteer-core; }

# Lighthouse for scripts/lighthouse.
ensure_lighthouse_node_modules() { ensure_node_modules lighthouse-node bench/lighthouse lighthouse; }
