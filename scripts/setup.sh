#!/usr/bin/env bash
# Installs the Debian packages listed in scripts/packages.txt that are missing,
# and the npm packages the asset generator uses. Safe to run again.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(dirname "$here")"

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi

# Another package manager (an update running in the background, another set-up) may hold the
# locks apt and dpkg need; apt-get would fail at once. Wait for it, and say what it is.
lock_timeout="${GLIMMER_APT_LOCK_TIMEOUT:-600}"
package_locks=(/var/lib/dpkg/lock-frontend /var/lib/dpkg/lock /var/lib/apt/lists/lock /var/cache/apt/archives/lock)

# Prints "NAME (pid N) holding LOCK" for the first lock that a process holds, nothing if none.
lock_holder() {
  local lock inode pid
  for lock in "${package_locks[@]}"; do
    [ -e "$lock" ] || continue
    inode="$(stat -c %i "$lock")"
    # /proc/locks: "1: POSIX  ADVISORY  WRITE 1234 08:01:5678 0 EOF" (waiters are marked "->").
    pid="$(awk -v inode="$inode" '$2 != "->" { n = split($6, id, ":"); if (id[n] == inode) { print $5; exit } }' /proc/locks)"
    if [ -n "$pid" ]; then
      echo "$(cat "/proc/$pid/comm" 2>/dev/null || echo "a process") (pid $pid) holding $lock"
      return
    fi
  done
}

wait_for_package_manager() {
  local holder waited=0
  while holder="$(lock_holder)" && [ -n "$holder" ]; do
    if [ "$waited" -ge "$lock_timeout" ]; then
      echo "setup: gave up after ${lock_timeout} s: $holder" >&2
      return 1
    fi
    [ "$waited" -eq 0 ] && echo "setup: waiting for $holder (up to ${lock_timeout} s)"
    sleep 2
    waited=$((waited + 2))
  done
}

# apt-get, after the others are done; it also waits itself should one start in between.
apt_get() {
  wait_for_package_manager
  "${sudo_cmd[@]}" apt-get -o "DPkg::Lock::Timeout=$lock_timeout" "$@"
}

missing=()
while read -r pkg; do
  case "$pkg" in ''|'#'*) continue ;; esac
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$pkg")
  fi
done < "$here/packages.txt"

if [ "${#missing[@]}" -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

# npm is often installed outside Debian; use the one on PATH, Debian's otherwise.
if [ -f "$root/tools/assetgen/package.json" ]; then
  if ! command -v npm >/dev/null 2>&1; then
    apt_get install -y -qq --no-install-recommends npm
  fi
  if [ ! -d "$root/tools/assetgen/node_modules" ]; then
    (cd "$root/tools/assetgen" && npm ci --no-audit --no-fund --loglevel=error)
  fi
fi
