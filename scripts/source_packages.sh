# shellcheck shell=bash
# Sourced by the scripts that build from Debian's source packages. They come from the same archive
# as the machine's binary ones: a deb-src twin of its own apt source list, so no address is written
# here.

# Makes the source packages listed, unless the probe package's source already is.
list_source_packages() {
  local probe=$1 sudo_cmd=""
  local src_list=/etc/apt/sources.list.d/melonade-src.sources own=/etc/apt/sources.list.d/debian.sources
  [ -n "$(apt-cache showsrc "$probe" 2>/dev/null)" ] && return 0
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  if [ ! -f "$src_list" ]; then
    [ -f "$own" ] || { echo "no $own to take the source packages' address from" >&2; exit 1; }
    sed 's/^Types:.*/Types: deb-src/' "$own" | $sudo_cmd tee "$src_list" >/dev/null
  fi
  $sudo_cmd apt-get update -qq
}
