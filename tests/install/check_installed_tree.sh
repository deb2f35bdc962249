#!/bin/sh
# Installs the build as the Debian package does (under /usr, into a temporary DESTDIR) and checks
# the installed tree: the program, the desktop entry and its file type, the icons at each size,
# the AppStream metadata, the manual page and the Debian documents. The freedesktop.org tools
# validate the desktop entry, the metadata and the file type; any error they report fails.
#   check_installed_tree.sh BUILD_FOLDER ICON_SIZE...
set -eu
build=$1
shift
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
cd "$root/usr"

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
# The bytes of a file at an offset as one unsigned big-endian number.
big_endian() { od -An -tu1 -j "$2" -N "$3" "$1" | awk '{ for (i = 1; i <= NF; i++) v = v * 256 + $i } END { print v + 0 }'; }

desktop=share/applications/npcalc.desktop
mime=share/mime/packages/npcalc.xml
metainfo=share/metainfo/npcalc.metainfo.xml
manual=share/man/man1/npcalc.1.gz
for file in bin/npcalc "$desktop" "$mime" "$metainfo" "$manual" share/doc/npcalc/copyright \
  share/doc/npcalc/changelog.Debian.gz share/icons/hicolor/scalable/apps/npcalc.svg; do
  [ -f "$file" ] || fail "$file is not installed"
done
[ "$failures" -eq 0 ] || exit 1
[ -x bin/npcalc ] || fail "bin/npcalc is not executable"

# The desktop entry starts the program with the file it is given, for the file type installed.
media_type=$(sed -n 's/.*<mime-type type="\([^"]*\)".*/\1/p' "$mime")
grep -q '<glob pattern="\*\.n_p"/>' "$mime" || fail "$mime has no glob *.n_p"
grep -qx 'Exec=npcalc %f' "$desktop" || fail "$desktop: no Exec=npcalc %f"
grep -qx "MimeType=$media_type;" "$desktop" || fail "$desktop: MimeType is not $media_type"
grep -qx 'Icon=npcalc' "$desktop" || fail "$desktop: no Icon=npcalc"
for category in Education Science Physics; do
  grep -Eq "^Categories=(.*;)?$category;" "$desktop" || fail "$desktop: Categories lack $category"
done
if ! report=$(desktop-file-validate "$desktop" 2>&1) || printf '%s\n' "$report" | grep -q 'error:'; then
  fail "desktop-file-validate: $report"
elif [ -n "$report" ]; then
  echo "desktop-file-validate: $report"
fi

# The desktop entry is npcalc.desktop, not a reverse-domain name: AppStream's advice to use one is
# taken as a remark.
appstreamcli validate --no-net --override=cid-desktopapp-is-not-rdns=info "$metainfo" ||
  fail "appstreamcli validate reports problems in $metainfo"
grep -q '<launchable type="desktop-id">npcalc.desktop</launchable>' "$metainfo" ||
  fail "$metainfo does not name npcalc.desktop"

# The file type reads into the MIME database, the glob leading to our type.
if update-mime-database share/mime >/dev/null; then
  grep -qx "[0-9]*:$media_type:\*\.n_p" share/mime/globs2 || fail "the MIME database has no *.n_p"
else
  fail "update-mime-database refuses $mime"
fi

# Each PNG icon is a PNG of its size; the scalable one is a square SVG.
for size in "$@"; do
  png=share/icons/hicolor/${size}x$size/apps/npcalc.png
  if [ ! -f "$png" ]; then
    fail "$png is not installed"
  elif [ "$(od -An -tx1 -N8 "$png" | tr -d ' ')" != 89504e470d0a1a0a ]; then
    fail "$png is not a PNG"
  elif [ "$(big_endian "$png" 16 4)x$(big_endian "$png" 20 4)" != "${size}x$size" ]; then
    fail "$png is $(big_endian "$png" 16 4)x$(big_endian "$png" 20 4), not ${size}x$size"
  fi
done
tr '\n' ' ' <share/icons/hicolor/scalable/apps/npcalc.svg | grep -Eq '<svg[^>]* viewBox="0 0 ([0-9.]+) \1"' ||
  fail "the scalable icon is not a square SVG"

# The manual page is compressed, describes every option of --help, and has the program's version,
# as has the newest release of the metadata.
version=$(bin/npcalc --version | sed -n 's/^npcalc //p')
help_options=$(bin/npcalc --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
if gzip -t "$manual"; then
  page=$(gzip -dc "$manual")
  printf '%s\n' "$page" | grep -q "^\.TH NPCALC 1 .*\"npcalc $version\"" ||
    fail "$manual: no .TH line with version $version"
  for option in $help_options; do
    # The option as roff writes it (\-\-me), not the start of a longer one (\-\-material).
    pattern="$(printf '%s' "$option" | sed 's/-/\\\\-/g')"'($|[^a-z0-9\\]|\\[^-])'
    printf '%s\n' "$page" | grep -Eq -- "$pattern" || fail "$manual does not describe $option"
  done
else
  fail "$manual is not gzip-compressed"
fi
newest_release=$(grep -o '<release version="[^"]*"' "$metainfo" | head -n 1 | cut -d'"' -f2)
[ "$newest_release" = "$version" ] || fail "$metainfo: newest release $newest_release, program $version"
grep -q '^License: GPL-3.0-or-later$' share/doc/npcalc/copyright || fail "copyright names no GPL-3.0-or-later"

[ "$failures" -eq 0 ]
