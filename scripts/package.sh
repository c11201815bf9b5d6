#!/usr/bin/env bash
# Makes Quorvia's two distributions from a release build (build-release/,
# the build scripts/bench.sh uses too), into build-release/package/:
#
#   Quorvia-<version>-linux-x86_64.tar.gz   the portable program folder: the
#       executable with every library it needs except the C library's own
#       (run paths set to $ORIGIN/lib), the Qt plugins it loads, qt.conf,
#       Qt's Italian texts, the user guide, the first password file, a menu
#       entry with its icon and the script that adds it to the user's menu,
#       and the licence notices of everything bundled;
#   quorvia_<version>_amd64.deb             the Debian package (CPack, see
#       cmake/Package.cmake), checked with lintian: any error fails.
#
#   scripts/package.sh
#
# Prints both files with their sizes and the C library version the portable
# folder needs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh cmake make g++ ccache qt6-base-dev libquazip1-qt6-dev qt6-charts-dev qt6-translations-l10n \
  qt6-wayland libqt6printsupport6 libgl-dev fonts-liberation fonts-dejavu-core \
  patchelf binutils dpkg-dev lintian
[ -d /usr/lib/ccache ] && export PATH="/usr/lib/ccache:$PATH"
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target quorvia program_files deb_docs -j"$(nproc)" >/dev/null

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-release/CMakeCache.txt)
out="$PWD/build-release/package"
name="Quorvia-$version-linux-x86_64"
folder="$out/$name"
rm -rf "$out"
mkdir -p "$out"

# --- The portable program folder -------------------------------------------
cmake --install build-release --prefix "$folder" --strip >/dev/null

qt_plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
qt_translations=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)

# The plugins Qt loads: the screens (X11, Wayland where Qt's Wayland support
# is installed, and offscreen for scripts), typing of accented letters
# (compose, ibus), printing through CUPS and the common image formats. Qt
# Charts is a library, found below with the others.
plugins=(
  platforms/libqxcb.so
  platforms/libqoffscreen.so
  platforminputcontexts/libcomposeplatforminputcontextplugin.so
  platforminputcontexts/libibusplatforminputcontextplugin.so
  printsupport/libcupsprintersupport.so
  imageformats/libqgif.so
  imageformats/libqico.so
  imageformats/libqjpeg.so
)
if [ -e "$qt_plugins/platforms/libqwayland-generic.so" ]; then
  plugins+=(
    platforms/libqwayland-generic.so
    wayland-shell-integration/libxdg-shell.so
    wayland-decoration-client/libbradient.so
  )
fi
# The PostgreSQL driver, once the program talks to a database server.
if [[ $(ldd "$folder/quorvia") == *libQt6Sql.* ]] && [ -e "$qt_plugins/sqldrivers/libqsqlpsql.so" ]; then
  plugins+=(sqldrivers/libqsqlpsql.so)
fi
for plugin in "${plugins[@]}"; do
  mkdir -p "$folder/plugins/$(dirname "$plugin")"
  cp -L "$qt_plugins/$plugin" "$folder/plugins/$plugin"
done

# Every library the executable and the plugins load, less the C library's
# own: those come from the system the folder runs on.
mapfile -t c_library < <(dpkg -L libc6 | grep -o '[^/]*\.so[^/]*$' | sort -u)
is_c_library() {
  local lib
  for lib in "${c_library[@]}"; do [ "$1" = "$lib" ] && return 0; done
  return 1
}
mkdir -p "$folder/lib"
declare -A library_source=()
for object in "$folder/quorvia" "$folder"/plugins/*/*.so; do
  while read -r soname path; do
    is_c_library "$soname" && continue
    [ -n "${library_source[$soname]:-}" ] && continue
    [ -e "$path" ] || { echo "package: $object needs $soname, which is not installed" >&2; exit 1; }
    library_source[$soname]=$path
    cp -L "$path" "$folder/lib/$soname"
  done < <(ldd "$object" | awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 } $2 == "=>" && $3 == "not" { print $1, "missing" }')
done

# Each object finds the bundled libraries first, wherever the folder is.
patchelf --set-rpath '$ORIGIN/lib' "$folder/quorvia"
for lib in "$folder"/lib/*; do patchelf --set-rpath '$ORIGIN' "$lib"; done
for plugin in "$folder"/plugins/*/*.so; do patchelf --set-rpath '$ORIGIN/../../lib' "$plugin"; done

cat >"$folder/qt.conf" <<'EOF'
[Paths]
Prefix = .
Plugins = plugins
Translations = translations
EOF
# Qt's own texts (dialog buttons, print dialog) in Italian: the program loads qtbase_it.
mkdir -p "$folder/translations"
cp "$qt_translations/qtbase_it.qm" "$folder/translations/"

cp packaging/quorvia.desktop packaging/quorvia.svg packaging/quorvia.png "$folder/"
cp packaging/aggiungi-al-menu.sh "$folder/"
chmod 755 "$folder/aggiungi-al-menu.sh"

# Licence notices: the Debian copyright file of every package a bundled file
# comes from, the licence texts they refer to, and what the LGPL asks of
# Qt: its notice and where its source is.
mkdir -p "$folder/licenze"
declare -A packages=()
# dpkg knows a file under the name its package gave it: with or without
# /usr in front (merged /usr), through a link or not.
package_of() {
  local real candidate
  real=$(readlink -f "$1")
  for candidate in "$real" "${real#/usr}" "$1" "${1#/usr}" "/usr$1"; do
    dpkg -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1 | grep . && return 0
  done
  return 1
}
for path in "${library_source[@]}" "${plugins[@]/#/$qt_plugins/}" "$qt_translations/qtbase_it.qm"; do
  pkg=$(package_of "$path") || { echo "package: no Debian package owns $path" >&2; exit 1; }
  packages[$pkg]=1
done
for pkg in "${!packages[@]}"; do
  cp "/usr/share/doc/$pkg/copyright" "$folder/licenze/$pkg.txt"
done
for text in $(grep -oh '/usr/share/common-licenses/[A-Za-z0-9.+-]*' "$folder"/licenze/*.txt | sort -u); do
  [ -f "$text" ] && cp "$text" "$folder/licenze/$(basename "$text")"
done
cp /usr/share/common-licenses/LGPL-3 /usr/share/common-licenses/GPL-3 "$folder/licenze/"
qt_sources=$(for pkg in "${!packages[@]}"; do
  dpkg-query -W -f='${source:Package} ${source:Version}\n' "$pkg"
done | grep '^qt6-' | sort -u)
qt_version=$(qtpaths6 --query QT_VERSION)
{
  cat <<EOF
Licenze dei componenti inclusi nella cartella di Quorvia $version
================================================================

Quorvia usa le librerie Qt $qt_version (The Qt Company Ltd. e altri autori),
distribuite secondo la GNU Lesser General Public License versione 3
(file LGPL-3, che rimanda a GPL-3). Le librerie Qt si trovano nella
cartella lib/ (libQt6*.so.6) e i loro plugin nella cartella plugins/,
così come Debian le distribuisce; di ogni libreria e plugin è cambiato
soltanto il percorso in cui cerca le altre librerie (RUNPATH, impostato
con patchelf a \$ORIGIN). Si possono sostituire con altre versioni
compatibili delle stesse librerie, ad esempio ricompilate dal codice
sorgente.

Il codice sorgente di Qt è quello dei pacchetti sorgente Debian da cui le
librerie provengono, ottenibili con "apt-get source NOME=VERSIONE":

$(echo "$qt_sources" | sed 's/^/  /')

e il codice sorgente originale di Qt $qt_version è pubblicato da The Qt Company
all'indirizzo https://download.qt.io/archive/qt/.

Ogni altro componente incluso è una libreria di Debian 12; per ciascuno
il file NOME-DEL-PACCHETTO.txt di questa cartella riporta gli autori e la
licenza, e i testi delle licenze citate sono nei file omonimi (GPL-2,
LGPL-2.1, Apache-2.0, ...). Le librerie del sistema (la libreria C) non
sono incluse: vengono dal sistema su cui si avvia il programma.

Pacchetti inclusi:

EOF
  for pkg in $(printf '%s\n' "${!packages[@]}" | sort); do
    dpkg-query -W -f='  ${Package} ${Version}\n' "$pkg"
  done
} >"$folder/licenze/LEGGIMI.txt"

# The C library version the folder needs: the newest symbol version any
# bundled object asks for.
glibc=$(for object in "$folder/quorvia" "$folder"/lib/* "$folder"/plugins/*/*.so; do
  objdump -T "$object" | grep -o 'GLIBC_[0-9.]*'
done | sort -u -t_ -k2,2V | tail -1)

tar -C "$out" --owner=0 --group=0 --sort=name -czf "$out/$name.tar.gz" "$name"

# --- The Debian package -----------------------------------------------------
(cd build-release && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
deb="$out/quorvia_${version}_amd64.deb"
[ -f "$deb" ] || { echo "package: cpack made no $deb" >&2; exit 1; }
lintian --fail-on error "$deb" || {
  echo "package: lintian reports errors on $deb (above)" >&2
  exit 1
}

echo "portable folder: $out/$name.tar.gz ($(du -h "$out/$name.tar.gz" | cut -f1)," \
  "unpacked $(du -sh "$folder" | cut -f1)); needs ${glibc/_/ } or later"
echo "Debian package:  $deb ($(du -h "$deb" | cut -f1))"
