#!/usr/bin/env bash
# A release's repository used as a user uses it, in ROOT, a Debian root:
# RELEASE_DIR/apt served on 127.0.0.1, its sources and keyring where the
# README puts them, apt-get update and install hexsuite; every end-to-end
# case on the installed programs, dpkg -L, purge. Unless --install-only
# (a foreign root): man hexscreen, three faults apt must refuse, and each
# other architecture that ROOT's release builds resolved by --simulate.
# usage: apt_install.sh [--install-only] RELEASE_DIR ROOT
set -u
src=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=tests/root.sh
. "$src/tests/root.sh"
# shellcheck source=tests/machines.sh
. "$src/tests/machines.sh"
only='' failures=0 server=''
[ "${1:-}" = --install-only ] && { only=1; shift; }
release=$(realpath "$1") root=$(realpath "$2") work=$(mktemp -d) || exit 1
fail() { echo "FAIL $*"; failures=$((failures + 1)); }
keyring=$root/etc/apt/keyrings/hexsuite-archive-keyring.gpg sources=$root/etc/apt/sources.list.d/hexsuite.sources
trap '[ -z "$server" ] || kill "$server"; unmount_root; rm -rf "$work" "$root/tmp/e2e" "$keyring" "$sources"' EXIT
mount_root

# The server serves a copy, which the refusals below change.
cp -a "$release/apt" "$work/served"
url=$(sed -n 's/^URIs: //p' "$release/apt/hexsuite.sources") && port=${url##*:} && port=${port%%/*}
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$work/served" >/dev/null 2>&1 &
server=$!
for _ in $(seq 50); do (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break; sleep 0.1; done
cp "$release/apt/hexsuite-archive-keyring.gpg" "$keyring"
cp "$release/apt/hexsuite.sources" "$sources"
in_root apt-get update -qq || fail "apt-get update"
in_root apt-get install -y -qq hexsuite >"$work/log" 2>&1 || { cat "$work/log"; fail "apt-get install hexsuite"; }

cp -rL "$src/tests/e2e" "$root/tmp/e2e"
for input in "$root"/tmp/e2e/*/*.in; do
  case=${input#"$root"/tmp/e2e/}
  in_root bash /tmp/e2e/check.sh "/usr/bin/${case%%/*}" "/tmp/e2e/$case" >"$work/log" 2>&1 ||
    { cat "$work/log"; fail "the installed ${case%%/*}: $case"; }
done
[ -n "$only" ] || in_root env MANWIDTH=80 man hexscreen 2>&1 | grep -q '^EXAMPLES' || fail "man hexscreen does not render"
arch=$(in_root dpkg --print-architecture)
deb=$release/apt/pool/main/h/hexsuite/hexsuite_1.0.0_$arch.deb
dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|; s|/$||; s|^$|/.|' | sort > "$work/shipped"
in_root dpkg -L hexsuite | sort | diff "$work/shipped" - || fail "dpkg -L hexsuite is not the package's files"
in_root apt-get purge -y -qq hexsuite >/dev/null 2>&1 || fail "apt-get purge hexsuite"
# The package's own: its files and its documents' folder (other folders are shared).
left=$(dpkg-deb -c "$deb" | awk '!/^d/ { print $6 } END { print "./usr/share/doc/hexsuite" }' |
       (cd "$root" && xargs ls -d 2>/dev/null))
[ -z "$left" ] || fail "apt-get purge left $left"

if [ -z "$only" ]; then
  # Each fault, made on the served copy or the keyring and mended after;
  # our sources alone, any failure an error.
  ours=(--error-on=any -o Dir::Etc::SourceList=/dev/null)
  refuses() {  # what command...
    in_root "${@:2}" >"$work/log" 2>&1 && fail "apt took $1"
    rm -rf "$work/served" && cp -a "$release/apt" "$work/served" && cp "$release/apt/${keyring##*/}" "$keyring"
    in_root apt-get update -qq "${ours[@]}" || fail "apt-get update once $1 was mended"
  }
  sed -i 's/^Label: hexsuite$/Label: hexsuite, changed/' "$work"/served/dists/stable/{Release,InRelease}
  refuses "a Release changed after signing" apt-get update "${ours[@]}"
  in_root apt-get clean
  printf 'X' | dd of="$work/served/pool/main/h/hexsuite/${deb##*/}" bs=1 seek=2000 conv=notrunc status=none
  refuses "a package whose bytes changed" apt-get install -y hexsuite
  # Debian's key in the keyring's place: ours signed what it cannot check.
  cp "$root/usr/share/keyrings/debian-archive-keyring.gpg" "$keyring"
  refuses "a repository signed by another key" apt-get update "${ours[@]}"

  # Every other architecture's package, as apt on a machine of it resolves it.
  read -ra others < <(sed -n 's/^Architectures: //p' "$release/apt/dists/stable/Release")
  codename=$(sed -n 's/^VERSION_CODENAME=//p' "$root/etc/os-release") known=$(in_root dpkg --print-foreign-architectures)
  for other in "${others[@]}"; do
    [[ $other != "$arch" && ,${releases_of[$other]:-}, == *,$codename,* ]] || continue
    in_root dpkg --add-architecture "$other"
    { in_root apt-get update -qq && in_root apt-get install --simulate "hexsuite:$other"; } >"$work/log" 2>&1 ||
      { cat "$work/log"; fail "hexsuite:$other does not resolve"; }
    grep -qx "$other" <<< "$known" || in_root dpkg --remove-architecture "$other" || fail "dpkg --remove-architecture $other"
  done
fi
if [ "$failures" -eq 0 ]; then echo "1 passed, 0 failed"; else echo "0 passed, 1 failed"; fi
[ "$failures" -eq 0 ]
