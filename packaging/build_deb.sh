#!/usr/bin/env bash
# Builds the Debian package vellmarch_<version>_<arch>.deb from a built tree and prints
# its path. Installs nothing: the package's files are gathered in a scratch folder.
#   packaging/build_deb.sh BUILD_TREE OUTPUT_FOLDER
set -euo pipefail

if [ "$#" -ne 2 ]; then
  echo "usage: $0 BUILD_TREE OUTPUT_FOLDER" >&2
  exit 2
fi
here=$(cd "$(dirname "$0")" && pwd)
tree=$(cd "$1" && pwd)
mkdir -p "$2"
out=$(cd "$2" && pwd)

# The version players see in the game is the package's version.
version=$(sed -n 's/.*GameVersion = "\(.*\)";.*/\1/p' "$here/../src/text/Utils.cpp")
arch=$(dpkg --print-architecture)
package="$out/vellmarch_${version}_${arch}.deb"

# Debian names a package's maintainer by a mail address, and we publish none: the package
# names whoever builds it, as Debian's own tools do (DEBFULLNAME and DEBEMAIL, else the
# name and address git knows for this clone).
name=${DEBFULLNAME:-$(git -C "$here" config user.name || true)}
email=${DEBEMAIL:-$(git -C "$here" config user.email || true)}
if [ -z "$name" ] || [ -z "$email" ]; then
  echo "build_deb: say who builds the package: set DEBFULLNAME and DEBEMAIL (or git's user.name and user.email)" >&2
  exit 1
fi
maintainer="$name <$email>"
maintainer_replacement=$(printf '%s' "$maintainer" | sed 's/[&|\\]/\\&/g')

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root="$work/root"
private="$root/usr/lib/vellmarch"

DESTDIR="$root" cmake --install "$tree" --prefix /usr --strip > /dev/null
# cmake strips what it built but leaves the compiler's notes; the SDL3 it copies keeps
# its symbols otherwise.
strip --remove-section=.comment --remove-section=.note "$root/usr/games/vellmarch"
if [ -d "$private" ]; then
  find "$private" -type f -name '*.so*' -exec strip --strip-unneeded --remove-section=.comment --remove-section=.note {} +
fi

install -Dm644 "$here/vellmarch.desktop" "$root/usr/share/applications/vellmarch.desktop"
install -Dm644 "$here/io.vellmarch.Vellmarch.metainfo.xml" "$root/usr/share/metainfo/io.vellmarch.Vellmarch.metainfo.xml"
for icon in "$here"/icons/*/vellmarch.png; do
  size=$(basename "$(dirname "$icon")")
  install -Dm644 "$icon" "$root/usr/share/icons/hicolor/$size/apps/vellmarch.png"
done
install -d "$root/usr/share/man/man6" "$root/usr/share/doc/vellmarch"
gzip -9n < "$here/vellmarch.6" > "$root/usr/share/man/man6/vellmarch.6.gz"
sed "s|@MAINTAINER@|$maintainer_replacement|" "$here/changelog" | gzip -9n > "$root/usr/share/doc/vellmarch/changelog.gz"
install -m644 "$here/copyright" "$root/usr/share/doc/vellmarch/copyright"
chmod -R u=rwX,go=rX "$root"

# Library dependencies as Debian names them; the private SDL3 answers for itself. SDL3
# opens the X11, EGL and sound libraries only when it runs, so they are named by hand.
mkdir -p "$work/source/debian"
printf 'Source: vellmarch\n\nPackage: vellmarch\nArchitecture: any\n' > "$work/source/debian/control"
libraries=()
if [ -d "$private" ]; then
  mapfile -t libraries < <(find "$private" -type f -name '*.so*')
fi
shlibs=$(cd "$work/source" && dpkg-shlibdeps -O --ignore-missing-info -l"$private" \
           -e"$root/usr/games/vellmarch" "${libraries[@]/#/-e}" 2> "$work/shlibdeps.log" |
         sed -n 's/^shlibs:Depends=//p') || { cat "$work/shlibdeps.log" >&2; exit 1; }
if [ -z "$shlibs" ]; then
  cat "$work/shlibdeps.log" >&2
  echo "build_deb: no library dependencies found" >&2
  exit 1
fi

mkdir -p "$root/DEBIAN"
cat > "$root/DEBIAN/control" <<CONTROL
Package: vellmarch
Version: $version
Architecture: $arch
Maintainer: $maintainer
Installed-Size: $(du -sk --apparent-size "$root/usr" | cut -f1)
Depends: $shlibs, libgl1, libegl1, libx11-6, libxext6, libxcursor1, libxi6, libxrandr2, libxfixes3, libxss1, libxkbcommon0
Recommends: libgl1-mesa-dri, libpulse0 | libasound2
Section: games
Priority: optional
Description: first-person block-pushing puzzle game in a dungeon
 Walk a dungeon of stone one cell at a time, turn in quarter turns and push
 heavy crates onto glowing rune circles. A map is done when every rune holds
 a crate; the maps are played in order, and the game remembers where you left
 off, your best totals and your fewest moves and pushes on every map.
 .
 Undo, redo and a hint that finds the next push; your own level files in the
 common plain-text notation; keyboard and gamepad; English, German, French,
 Spanish and Italian.
CONTROL
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$root/DEBIAN/md5sums"
chmod 644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"

dpkg-deb --root-owner-group -Zxz --build "$root" "$package" > /dev/null
echo "$package"
