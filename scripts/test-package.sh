#!/usr/bin/env bash
# Proves both distributions of scripts/package.sh on a clean system: makes a
# minimal Debian 12 with debootstrap in a fresh folder under /tmp, and there
#
#   1. unpacks the portable program folder, checks that no Qt is installed,
#      and starts the program to its login window, offscreen and on an X
#      server (Xvfb, running outside; the program reaches it through its
#      abstract socket);
#   2. installs the Debian package with apt, as a shop would, and starts the
#      program the same way as an ordinary user: its program folder ~/Quorvia
#      appears with the first password file and the guide; with --cartella
#      it uses the folder given.
#
#   scripts/test-package.sh
#
# The program tells that its login window is up through QUORVIA_STARTUP_PROBE
# (it prints the window's title once the first frame is drawn, then ends).
# debootstrap and apt reach Debian's archive as the machine's apt does (the
# archive of its apt sources for bookworm); where they cannot, the script
# fails and says so. The downloaded base system is kept in
# /var/cache/quorvia-test/ for the next run. Needs root (debootstrap,
# chroot, mounts); everything it made is removed on exit, also on failure.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
  echo "test-package: $*" >&2
  exit 1
}
[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts)"

# Mounts made below vanish with this private mount namespace, however the
# script ends.
if [ -z "${QUORVIA_TEST_PACKAGE_NAMESPACE:-}" ]; then
  scripts/install-deps.sh debootstrap xvfb util-linux wget
  exec unshare --mount --propagation private env QUORVIA_TEST_PACKAGE_NAMESPACE=1 "$PWD/scripts/test-package.sh" "$@"
fi

scripts/package.sh
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
portable="$PWD/build-release/package/Quorvia-$version-linux-x86_64.tar.gz"
deb="$PWD/build-release/package/quorvia_${version}_amd64.deb"

suite=bookworm
archive=$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk -v s="$suite" '$2 == s { print $1; exit }')
[ -n "$archive" ] || fail "the machine's apt sources name no archive for Debian $suite"
cache=/var/cache/quorvia-test
base="$cache/debian-$suite-minbase.tar.gz"
root=$(mktemp -d /tmp/quorvia-debian.XXXXXX)
sysroot="$root/debian"
xvfb=

cleanup() {
  local status=$?
  set +e
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  for mount in "$sysroot/dev" "$sysroot/proc"; do
    mountpoint -q "$mount" && umount -l "$mount"
  done
  rm -rf --one-file-system "$root"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

log="$root/log"
# Whether the archive answers at all, before anything is downloaded.
if ! wget -nv -T 20 -t 2 -O /dev/null "${archive%/}/dists/$suite/Release" 2>"$log"; then
  tail -3 "$log" >&2
  fail "debootstrap cannot reach Debian's archive at $archive (the machine's apt source for $suite): no answer to ${archive%/}/dists/$suite/Release"
fi

echo "test-package: making a minimal Debian $suite in $root"
mkdir -p "$cache"
if [ ! -s "$base" ]; then
  debootstrap --variant=minbase --make-tarball="$base.part" "$suite" "$root/make" "$archive" >"$log" 2>&1 ||
    { tail -20 "$log" >&2; rm -f "$base.part"; fail "debootstrap could not download Debian $suite from $archive"; }
  mv "$base.part" "$base"
  rm -rf "$root/make"
fi
if ! debootstrap --variant=minbase --unpack-tarball="$base" "$suite" "$sysroot" "$archive" >"$log" 2>&1; then
  tail -20 "$log" >&2
  rm -f "$base" # maybe stale: the next run downloads it again
  fail "debootstrap could not make Debian $suite in $sysroot"
fi
rm -f "$log"
mount --bind /dev "$sysroot/dev"
mount -t proc proc "$sysroot/proc"
cp /etc/resolv.conf "$sysroot/etc/resolv.conf"

in_debian() {
  chroot "$sysroot" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"
}

# An X server outside; Xvfb picks a free display and says which.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$root/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do
  [ -s "$root/display" ] && break
  sleep 0.1
done
display=$(cat "$root/display")
rm -f "$root/display"
[ -n "$display" ] || fail "Xvfb did not start"

# Starts the program to its login window on each screen; the title it
# prints proves the window was drawn.
expected="Quorvia $version - Autenticazione"
reaches_login() {
  local who=$1
  shift
  local platform output
  for platform in offscreen xcb; do
    if ! output=$(timeout 60 chroot --userspec="$who" "$sysroot" env -i PATH=/usr/bin:/bin LANG=C.UTF-8 \
        HOME="$(in_debian getent passwd "${who%%:*}" | cut -d: -f6)" DISPLAY=":$display" \
        QT_QPA_PLATFORM="$platform" QUORVIA_STARTUP_PROBE=1 "$@" 2>"$root/stderr"); then
      cat "$root/stderr" >&2
      fail "$* as $who on $platform ended without reaching the login window"
    fi
    [ "$output" = "$expected" ] || { cat "$root/stderr" >&2; fail "$* on $platform showed \"$output\", not \"$expected\""; }
    echo "test-package: $* as ${who%%:*} on $platform: login window \"$output\""
  done
  rm -f "$root/stderr"
}

# 1. The portable folder, on a system without Qt.
if in_debian sh -c 'ls /usr/lib/*/libQt6* /usr/lib/libQt6*' >/dev/null 2>&1; then
  fail "the minimal Debian already has Qt"
fi
mkdir -p "$sysroot/srv"
tar -C "$sysroot/srv" -xzf "$portable"
reaches_login root:root "/srv/$(basename "$portable" .tar.gz)/quorvia"

# 2. The Debian package, through apt, for an ordinary user.
apt-get indextargets --format '$(REPO_URI) $(RELEASE)' | awk -v s="$suite" '$2 ~ "^" s { print "deb", $1, $2, "main" }' |
  sort -u >"$sysroot/etc/apt/sources.list"
cp "$deb" "$sysroot/tmp/"
echo "test-package: installing $(basename "$deb") with apt"
if ! in_debian apt-get update -qq >"$root/apt" 2>&1 ||
   ! in_debian env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
       "/tmp/$(basename "$deb")" >>"$root/apt" 2>&1; then
  tail -30 "$root/apt" >&2
  rm -f "$root/apt"
  fail "apt could not install $(basename "$deb") from Debian's archive at $archive"
fi
rm -f "$root/apt"
in_debian useradd --create-home --shell /bin/sh negozio
reaches_login negozio:negozio quorvia
home="$sysroot/home/negozio"
for file in unins000.dll Guida.pdf; do
  [ -f "$home/Quorvia/$file" ] || fail "the installed program did not put $file into ~/Quorvia"
  [ "$(stat -c %u "$home/Quorvia/$file")" = "$(in_debian id -u negozio)" ] ||
    fail "~/Quorvia/$file does not belong to the user"
done
cmp -s "$home/Quorvia/unins000.dll" "$sysroot/usr/share/quorvia/unins000.dll" ||
  fail "~/Quorvia/unins000.dll is not the first password file"
in_debian install -d -o negozio -g negozio /srv/condivisa
reaches_login negozio:negozio quorvia --cartella /srv/condivisa/Negozio
[ -f "$sysroot/srv/condivisa/Negozio/unins000.dll" ] || fail "--cartella did not prepare the folder given"
echo "test-package: both distributions start on a clean Debian $suite"
