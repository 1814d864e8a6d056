#!/usr/bin/env bash
# Builds the Debian package build-package/melonade_<version>_<arch>.deb and checks it with lintian.
# Install it with: sudo apt install ./build-package/melonade_*.deb
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build-package}"
"$root/scripts/deps.sh" package
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DMELONADE_TESTS=OFF -DMELONADE_SANITIZE=OFF \
      -DMELONADE_INSTALL_BINDIR=games
cmake --build "$build" -j"$(nproc)" --target melonade melonade_docs
rm -f "$build"/melonade_*.deb
(cd "$build" && cpack -G DEB)
deb="$(ls "$build"/melonade_*.deb)"
lintian --fail-on error --no-tag-display-limit "$deb"
echo "package: $deb"
