#!/usr/bin/env bash
# Installs, as root on Debian 12, every package that building, packing, running and testing need.
set -euo pipefail

packages=(
  build-essential cmake pkg-config git clang-format
  qt6-base-dev libgl-dev
  libpugixml-dev
  libexpat1-dev
  libxlsxwriter-dev zlib1g-dev
  libzip-dev libdeflate-dev
  libgtest-dev
  python3 python3-openpyxl
  locales
  xvfb xauth
  qt6-translations-l10n
  dpkg-dev debootstrap desktop-file-utils man-db file
)

# shellcheck source=instalar-faltantes.sh
source "$(dirname "$0")/instalar-faltantes.sh"
install_missing "${packages[@]}"

# The tests save reports under a comma-decimal and a point-decimal locale.
generate=false
for wanted in pt_BR en_US; do
  if ! locale -a 2>/dev/null | grep -qi "^${wanted}\.utf8$"; then
    sed -i "s/^# *${wanted}.UTF-8 UTF-8/${wanted}.UTF-8 UTF-8/" /etc/locale.gen
    grep -q "^${wanted}.UTF-8 UTF-8" /etc/locale.gen || echo "${wanted}.UTF-8 UTF-8" >> /etc/locale.gen
    generate=true
  fi
done
if [ "$generate" = true ]; then
  locale-gen
fi
