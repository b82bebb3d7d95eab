# Shared by scripts/run and scripts/test: install what a fresh Debian 12 lacks,
# then configure and build (Release, Ninja).
set -euo pipefail

KINTRA_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KINTRA_BUILD="${KINTRA_BUILD:-$KINTRA_ROOT/build}"
# Several checkouts side by side share one compiler cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$(dirname "$KINTRA_ROOT")}"

KINTRA_PACKAGES=(
    cmake ninja-build g++ pkg-config
    juce-modules-source libx11-dev libpng-dev libjpeg62-turbo-dev
    googletest libgtest-dev libbenchmark-dev
    xvfb xauth xdotool imagemagick x11-apps procps
    fonts-dejavu-core ccache
)

# Only scripts/fuzz needs these: clang with libFuzzer and its sanitizers.
KINTRA_FUZZ_PACKAGES=(clang libclang-rt-14-dev)

kintra_install() {
    local missing=()
    for pkg in "${KINTRA_PACKAGES[@]}" "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return 0
    fi
    echo "Installing: ${missing[*]}"
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

kintra_build() {
    local launcher=()
    if command -v ccache >/dev/null 2>&1; then
        launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
    fi
    cmake -S "$KINTRA_ROOT" -B "$KINTRA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
    cmake --build "$KINTRA_BUILD" "$@"
}
