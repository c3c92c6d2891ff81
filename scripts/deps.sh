#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
set -euo pipefail
PACKAGES=(
  cmake g++ make ninja-build pkg-config python3 ccache
  qt6-base-dev libgl1-mesa-dev
  firebird3.0-server-core firebird3.0-server firebird3.0-utils libfbclient2 firebird-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils xvfb xauth
  libxlsxwriter-dev unzip libicu-dev
  libcurl4-openssl-dev qt6-serialport-dev python3-aiosmtpd socat openssl
  clang libclang-rt-14-dev lld
  qt6-translations-l10n
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Instalando: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
