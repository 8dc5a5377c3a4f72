#!/usr/bin/env bash
# Installs the build into a fresh folder outside the build and source trees (`cmake --install`)
# and checks the tree a user gets: the programs, every shipped data file, the programs finding
# their data there (and only there), the menu entry, the icon, the AppStream metainfo, the manual
# pages and the documents.
# Usage: install_tree.sh BUILD_DIR SOURCE_DIR VERSION RELEASE_DATE APP_ID ICON_SIZES...
set -euo pipefail
build=$1 src=$2 version=$3 date=$4 id=$5
shift 5
sizes=("$@")
problems=0
fail() { echo "install tree: $*" >&2; problems=$((problems + 1)); }
need() { command -v "$1" >/dev/null || { echo "install tree: $1 is missing (scripts/install-deps installs it)" >&2; exit 1; }; }
need desktop-file-validate
need appstreamcli
need man

work=$(mktemp -d "${TMPDIR:-/tmp}/velbrook-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share

# The programs.
programs=(velbrook-cli)
[ -x "$build/src/gui/velbrook" ] && programs+=(velbrook)
for p in "${programs[@]}"; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is not installed"
done

# Every data file, as it is in the source tree.
while IFS= read -r -d '' f; do
  rel=${f#"$src/data/"}
  cmp -s "$f" "$share/velbrook/$rel" || fail "data/$rel is not installed as share/velbrook/$rel"
done < <(find "$src/data" -type f -print0)

# The installed program reads the installed tables, and never falls back on the source tree.
cli=$prefix/bin/velbrook-cli
home=$work/home
status=$(cd "$work" && "$cli" --home "$home" tables status)
for f in odds_pattern date_number; do
  grep -qF "shipped, $share/velbrook/prediction/$f.tsv" <<<"$status" ||
    fail "velbrook-cli tables status does not read share/velbrook/prediction/$f.tsv:"$'\n'"$status"
done
mv "$share/velbrook/prediction" "$work/moved-away"
status=$(cd "$work" && "$cli" --home "$home" tables status)
if grep -qF "$src" <<<"$status"; then
  fail "without its installed tables the installed program reads the source tree:"$'\n'"$status"
fi
grep -q "no odds_pattern.tsv found" <<<"$status" || fail "the missing installed tables are not reported:"$'\n'"$status"
mv "$work/moved-away" "$share/velbrook/prediction"

# The menu entry, its program and its icon.
desktop=$share/applications/$id.desktop
if [ -f "$desktop" ]; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "$desktop: $out"
  [ -z "$out" ] || fail "$desktop: $out"
  for key in 'Name' 'Name\[ja\]' 'Comment' 'Comment\[ja\]' 'Categories'; do
    grep -q "^$key=." "$desktop" || fail "$desktop has no $key"
  done
  exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$prefix/bin/$exec" ] || [ ! -x "$build/src/gui/velbrook" ] || fail "the menu entry starts '$exec', not an installed program"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon.svg"
  for size in "${sizes[@]}"; do
    png=$share/icons/hicolor/${size}x${size}/apps/$icon.png
    if [ ! -f "$png" ]; then
      fail "no ${size}x${size} icon"
      continue
    fi
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8}')
    [ "$(head -c 8 "$png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$png is not a PNG"
    [ "$w" = "$size" ] && [ "$h" = "$size" ] || fail "the ${size}x${size} icon is ${w}x${h}"
  done
else
  fail "no menu entry share/applications/$id.desktop"
fi

# The AppStream metainfo: valid, this version, a launchable entry that is installed, and pictures
# that exist.
metainfo=$share/metainfo/$id.metainfo.xml
if [ -f "$metainfo" ]; then
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  grep -qF "<release version=\"$version\" date=\"$date\"" "$metainfo" || fail "the metainfo's release is not $version of $date"
  launchable=$(sed -n 's/.*<launchable type="desktop-id">\(.*\)<\/launchable>.*/\1/p' "$metainfo")
  [ -f "$share/applications/$launchable" ] || fail "the metainfo launches '$launchable', which is not installed"
  pictures=$(sed -n 's/.*<image>.*\/\([^/]*\)<\/image>.*/\1/p' "$metainfo")
  [ -n "$pictures" ] || fail "the metainfo names no screenshot"
  for pic in $pictures; do
    [ -f "$src/docs/screenshots/$pic" ] || fail "the metainfo names $pic, which docs/screenshots does not hold"
  done
else
  fail "no metainfo share/metainfo/$id.metainfo.xml"
fi

# The manual pages: one per program, read by man without a warning, naming the program's options.
for p in "${programs[@]}"; do
  page=$share/man/man1/$p.1.gz
  if [ ! -f "$page" ]; then
    fail "no manual page for $p"
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || fail "man -l $page failed"
  [ -z "$warnings" ] || fail "man -l $page: $warnings"
  text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -E UTF-8 -l "$page" 2>/dev/null | sed 's/.\x08//g')
  for word in "$p" "--home" "--version" "FILES" "XDG_DATA_HOME"; do
    grep -qF -- "$word" <<<"$text" || fail "the manual page of $p does not mention $word"
  done
  [ "$p" = velbrook-cli ] && for word in demo grid tables; do
    grep -qE -- "^ +$word( |$)" <<<"$text" || fail "the manual page of velbrook-cli does not list the command $word"
  done
done

# The documents: the manual the help menu opens, with every picture it shows, the copyright and
# changelogs; CHANGELOG.md starts with this version.
[ -f "$share/velbrook/README.md" ] || fail "no share/velbrook/README.md"
for pic in $(grep -o 'docs/screenshots/[^)]*\.png' "$src/README.md" | sort -u); do
  [ -f "$share/velbrook/$pic" ] || fail "the manual shows $pic, which is not installed"
done
for doc in copyright changelog.gz CHANGELOG.md.gz; do
  [ -f "$share/doc/velbrook/$doc" ] || fail "no share/doc/velbrook/$doc"
done
top=$(grep -m1 '^## ' "$src/CHANGELOG.md" || true)
[ "$top" = "## $version ($date)" ] || fail "CHANGELOG.md starts with '$top', not '## $version ($date)'"

[ "$problems" -eq 0 ] || exit 1
echo "install tree: $(find "$prefix" -type f | wc -l) files, checked"
