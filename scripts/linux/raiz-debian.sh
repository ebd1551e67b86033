#!/usr/bin/env bash
# A fresh Debian 12 root, as a new machine has it, for installing the .deb as a user would.
#
#   raiz-debian.sh preparar PASTA
#       Unpacks a fresh copy of a minimal bookworm root (debootstrap --variant=minbase) into PASTA
#       (which must not exist) and gives it this machine's apt sources, the apt settings that reach
#       the mirror (proxy, Release validity) and resolv.conf. The root itself is made once and
#       kept as a tarball under /var/cache/extrair-debian-root, made anew when this machine's apt
#       sources change.
#
# As root, on Debian 12, with debootstrap installed (scripts/dependencias.sh).
set -euo pipefail

suite=bookworm
cache="${EXTRAIR_DEBIAN_ROOT_CACHE:-/var/cache/extrair-debian-root}"
# Raised whenever the way the root is made changes, so that a cached one is made anew.
recipe=1

eval "$(apt-config shell apt_list Dir::Etc::sourcelist/f apt_parts Dir::Etc::sourceparts/d \
  apt_conf_parts Dir::Etc::parts/d apt_conf Dir::Etc::main/f apt_proxy Acquire::http::Proxy)"
apt_list=${apt_list:-/etc/apt/sources.list}
apt_parts=${apt_parts:-/etc/apt/sources.list.d/}
apt_conf_parts=${apt_conf_parts:-/etc/apt/apt.conf.d/}
apt_conf=${apt_conf:-/etc/apt/apt.conf}

# Mounts made in a namespace of ours stay there: "private". Inside a chroot whose "/" is no mount
# point the system refuses that, and the chroot's own namespace already keeps them from the host.
propagation() {
  if unshare --mount --propagation private true 2> /dev/null; then
    echo private
  else
    echo unchanged
  fi
}

die() {
  echo "raiz-debian.sh: $*" >&2
  exit 2
}

# The source files apt reads: sources.list and sources.list.d's *.list and *.sources, whose names
# apt accepts (a file renamed to *.disabled is not read).
source_files() {
  [ -s "$apt_list" ] && echo "$apt_list"
  local f
  for f in "$apt_parts"*.list "$apt_parts"*.sources; do
    [ -f "$f" ] || continue
    case "$(basename "$f")" in *[!A-Za-z0-9_.-]*) continue ;; esac
    echo "$f"
  done
}

# The apt settings that say how to reach the mirror: proxies and the Release files' validity.
access_files() {
  local f
  for f in "$apt_conf" "$apt_conf_parts"*; do
    [ -f "$f" ] || continue
    grep -v '^[[:space:]]*\(//\|#\)' "$f" | grep -qiE 'proxy|Check-Valid-Until|Check-Date' &&
      echo "$f"
  done
  return 0
}

# "URI SUITE" of every enabled binary source, in the one-line and the deb822 formats.
source_entries() {
  local f
  source_files | while read -r f; do
    case "$f" in
      *.sources)
        awk 'BEGIN { RS = ""; FS = "\n" }
          { types = uris = suites = ""; enabled = 1
            for (i = 1; i <= NF; i++) {
              if ($i ~ /^[ \t]*#/) continue
              key = tolower($i); sub(/:.*/, "", key)
              value = $i; sub(/^[^:]*:[ \t]*/, "", value)
              if (key == "types") types = value
              else if (key == "uris") uris = value
              else if (key == "suites") suites = value
              else if (key == "enabled" && tolower(value) == "no") enabled = 0
            }
            if (enabled && types ~ /(^|[ \t])deb([ \t]|$)/) {
              n = split(uris, u, /[ \t]+/); m = split(suites, s, /[ \t]+/)
              for (a = 1; a <= n; a++) for (b = 1; b <= m; b++) print u[a], s[b]
            } }' "$f"
        ;;
      *) sed -E 's/#.*//; s/\[[^]]*\]//' "$f" | awk '$1 == "deb" { print $2, $3 }' ;;
    esac
  done
}

# The mirror that serves the release itself (not its -updates or -security suites).
release_mirror() {
  source_entries | awk -v suite="$suite" '$2 == suite { print $1; exit }'
}

cache_key() {
  {
    echo "recipe $recipe $suite"
    source_files | while read -r f; do
      echo "== $f"
      cat "$f"
    done
    access_files | while read -r f; do
      echo "== $f"
      cat "$f"
    done
  } | sha256sum | cut -d' ' -f1
}

# Prints the cached tarball's path, making it first when this machine's sources have none.
tarball() {
  local key file mirror staging
  mkdir -p "$cache"
  # One maker at a time; another run waits for its tarball.
  exec 9> "$cache/.lock"
  flock 9
  key=$(cache_key)
  file="$cache/$suite-$key.tar"
  if [ -f "$file" ]; then
    echo "$file"
    return 0
  fi
  mirror=$(release_mirror)
  [ -n "$mirror" ] || die "nenhuma fonte 'deb' do apt serve $suite"
  command -v debootstrap > /dev/null || die "falta o debootstrap (bash scripts/dependencias.sh)"
  staging=$(mktemp -d "$cache/.nova.XXXXXX")
  # Called in a command substitution, whose end this trap sees.
  # shellcheck disable=SC2064 # the folder of this call
  trap "rm -rf --one-file-system '$staging'" EXIT
  # debootstrap mounts /proc and more inside the new root; in a mount namespace of its own they
  # vanish with it, whatever happens.
  if ! http_proxy=${http_proxy:-${apt_proxy:-}} unshare --mount --propagation "$(propagation)" \
    debootstrap --variant=minbase "$suite" "$staging/raiz" "$mirror" \
    > "$staging/debootstrap.log" 2>&1; then
    tail -n 20 "$staging/debootstrap.log" >&2
    die "o debootstrap falhou"
  fi
  rm -f "$staging"/raiz/var/cache/apt/archives/*.deb
  find "$staging/raiz/var/lib/apt/lists" -mindepth 1 -maxdepth 1 -type f ! -name lock -delete
  tar --numeric-owner -C "$staging/raiz" -cpf "$staging/raiz.tar" .
  # Roots made from earlier sources are of no more use.
  rm -f "$cache/$suite"-*.tar
  mv "$staging/raiz.tar" "$file"
  echo "$file"
}

prepare() {
  local target=$1 file f key
  [ ! -e "$target" ] || die "$target já existe"
  file=$(tarball)
  mkdir -p "$target"
  tar --numeric-owner -C "$target" -xpf "$file"
  rm -f "$target/etc/apt/sources.list"
  rm -rf "$target/etc/apt/sources.list.d"
  mkdir -p "$target/etc/apt/sources.list.d"
  while read -r f; do
    if [ "$f" = "$apt_list" ]; then
      cp "$f" "$target/etc/apt/sources.list"
    else
      cp "$f" "$target/etc/apt/sources.list.d/"
    fi
    # Keyrings that a source names and the new root lacks (another vendor's archive).
    grep -oiE 'signed-by[:=][[:space:]]*[^] ,]+' "$f" | sed -E 's/^[^:=]*[:=][[:space:]]*//' |
      while read -r key; do
        if [[ "$key" == /* && -f "$key" && ! -e "$target$key" ]]; then
          install -D -m 644 "$key" "$target$key"
        fi
      done
  done < <(source_files)
  while read -r f; do
    if [ "$f" = "$apt_conf" ]; then
      cp "$f" "$target/etc/apt/apt.conf"
    else
      cp "$f" "$target/etc/apt/apt.conf.d/"
    fi
  done < <(access_files)
  if [ -z "$(access_files | xargs -r grep -li proxy)" ] && [ -n "${http_proxy:-}" ]; then
    echo "Acquire::http::Proxy \"$http_proxy\";" > "$target/etc/apt/apt.conf.d/00proxy"
  fi
  cp -L /etc/resolv.conf "$target/etc/resolv.conf"
}

[ "$(id -u)" = 0 ] || die "precisa ser executado como root"
case "${1:-}" in
  preparar)
    [ $# -eq 2 ] || die "uso: raiz-debian.sh preparar PASTA"
    prepare "$2"
    ;;
  *) die "uso: raiz-debian.sh preparar PASTA" ;;
esac
