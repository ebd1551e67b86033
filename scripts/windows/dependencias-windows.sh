#!/usr/bin/env bash
# Installs, as root on Debian 12, what cross-building, packing and testing the Windows programs
# need: the MinGW-w64 compilers, wine, zlib for MinGW and NSIS from Debian's packages, and
# pugixml, libxlsxwriter, libzip and libdeflate cross-built from Debian's own source packages of
# the versions the Linux build links, once per machine, into a cache folder per version.
#
#   dependencias-windows.sh             installs what is missing
#   dependencias-windows.sh --prefixos  prints the cached prefixes as a CMake list, installs nothing
set -euo pipefail

root="$(cd "$(dirname "$0")/../.." && pwd)"
toolchain="$root/cmake/mingw-w64-x86_64.cmake"
cache="${EXTRAIR_MINGW_CACHE:-/var/cache/extrair-mingw}"

# The Linux build's development package of each library, by the name of its source package.
declare -A dev_package=([pugixml]=libpugixml-dev [libxlsxwriter]=libxlsxwriter-dev
                       [libzip]=libzip-dev [libdeflate]=libdeflate-dev)
sources=(pugixml libxlsxwriter libzip libdeflate)

source_version() {
  dpkg-query -W -f='${source:Version}' "${dev_package[$1]}"
}

prefix_of() {
  echo "$cache/$1-$(source_version "$1")"
}

if [ "${1:-}" = "--prefixos" ]; then
  list=""
  for s in "${sources[@]}"; do
    list="${list:+$list;}$(prefix_of "$s")"
  done
  echo "$list"
  exit 0
fi

bash "$root/scripts/dependencias.sh"

packages=(
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  wine wine64
  libz-mingw-w64-dev
  dpkg-dev
  nsis
  # The window and its tests: a virtual display, wine's own fonts (only recommended by wine),
  # and the tools that find the window and photograph it.
  xvfb xauth fonts-wine x11-utils imagemagick
)
# shellcheck source=../instalar-faltantes.sh
source "$root/scripts/instalar-faltantes.sh"
install_missing "${packages[@]}"

wanted=()
for s in "${sources[@]}"; do
  [ -f "$(prefix_of "$s")/.pronto" ] || wanted+=("$s")
done
[ ${#wanted[@]} -eq 0 ] && exit 0

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# deb-src is not configured on a fresh machine: a private APT configuration made from the
# machine's own package sources fetches the source packages without touching the system's.
apt_dir="$work/apt"
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
for f in /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$apt_dir/parts/$(basename "$f")"
done
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
  [ -f "$f" ] && sed -n 's/^deb /deb-src /p' "$f" > "$apt_dir/parts/$(basename "$f")"
done
cat > "$apt_dir/apt.conf" <<CONF
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt_dir/parts";
Dir::State::Lists "$apt_dir/lists";
Dir::Cache "$apt_dir/cache";
CONF
export APT_CONFIG="$apt_dir/apt.conf"
apt-get update -qq
specs=()
for s in "${wanted[@]}"; do
  specs+=("$s=$(source_version "$s")")
done
(cd "$work" && apt-get source -qq "${specs[@]}")
unset APT_CONFIG

mkdir -p "$cache"
for s in "${wanted[@]}"; do
  src=$(find "$work" -mindepth 1 -maxdepth 1 -type d -name "$s-*" | head -n 1)
  prefix=$(prefix_of "$s")
  staging="$prefix.tmp.$$"
  rm -rf "$staging"
  options=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release
           -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$staging")
  case "$s" in
    pugixml)
      options+=(-DPUGIXML_BUILD_TESTS=OFF)
      ;;
    libxlsxwriter)
      # Numbers written through the C library's printf take the user's decimal comma on
      # Windows and break the cell; the bundled dtoa never does.
      options+=(-DUSE_DTOA_LIBRARY=ON -DBUILD_TESTS=OFF -DBUILD_EXAMPLES=OFF
                -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
                -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)
      ;;
    libzip)
      # Reading deflated and stored members is all the run needs: no encryption, no other
      # compression library, none of the tools.
      options+=(-DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF
                -DENABLE_OPENSSL=OFF -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF
                -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF
                -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
                -DZLIB_LIBRARY=/usr/x86_64-w64-mingw32/lib/libz.a
                -DZLIB_INCLUDE_DIR=/usr/x86_64-w64-mingw32/include)
      ;;
  esac
  if [ "$s" = libdeflate ]; then
    # No CMake in this version, and its Makefile names the Windows library its own way: its
    # sources compiled into the one static library the programs link, beside its one header.
    mkdir -p "$work/build-$s" "$staging/lib" "$staging/include"
    for c in "$src"/lib/*.c "$src"/lib/*/*.c; do
      x86_64-w64-mingw32-gcc-posix -O2 -I"$src" -c "$c" \
        -o "$work/build-$s/$(basename "$(dirname "$c")")-$(basename "$c" .c).o"
    done
    x86_64-w64-mingw32-ar rcs "$staging/lib/libdeflate.a" "$work/build-$s"/*.o
    install -m 644 "$src/libdeflate.h" "$staging/include/libdeflate.h"
  else
    cmake -S "$src" -B "$work/build-$s" "${options[@]}" > "$work/$s.log"
    cmake --build "$work/build-$s" -j 2 >> "$work/$s.log"
    cmake --install "$work/build-$s" >> "$work/$s.log"
  fi
  touch "$staging/.pronto"
  rm -rf "$prefix"
  mv "$staging" "$prefix"
  echo "$s $(source_version "$s") -> $prefix"
done
