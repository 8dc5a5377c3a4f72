#!/usr/bin/env bash
# Both programs' --version name the project's version and a commit of the checkout they were built
# from (HEAD or, when HEAD moved on since the build, one before it), and say the same.
# Usage: version.sh VELBROOK_CLI VELBROOK_GUI SOURCE_DIR VERSION [COMMIT]
# COMMIT: the commit the build was told to name (empty: git's).
set -euo pipefail
cli=$1 gui=$2 src=$3 version=$4 told=${5:-}
fail() { echo "version: $*" >&2; exit 1; }

line=$("$cli" --version)
re="^velbrook-cli ${version//./\\.} \\(commit ([^ ]+)\\)$"
[[ $line =~ $re ]] || fail "velbrook-cli --version says '$line', expected 'velbrook-cli $version (commit ...)'"
commit=${BASH_REMATCH[1]}
if [ -n "$told" ]; then
  [ "$commit" = "$told" ] || fail "names commit $commit, the build was told $told"
elif git -C "$src" rev-parse --git-dir >/dev/null 2>&1; then
  [[ $commit =~ ^[0-9a-f]{12}(-dirty)?$ ]] || fail "'$commit' is not a commit of the checkout"
  full=$(git -C "$src" rev-parse --verify --quiet "${commit%-dirty}^{commit}") ||
    fail "$commit is no commit of $src"
  git -C "$src" merge-base --is-ancestor "$full" HEAD || fail "$commit is not HEAD nor before it"
else
  [ "$commit" = unknown ] || fail "outside a checkout the commit is 'unknown', not '$commit'"
fi
if [ -x "$gui" ]; then
  # No display is needed to ask the version.
  gline=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$gui" --version)
  [ "$gline" = "velbrook ${line#velbrook-cli }" ] || fail "velbrook --version says '$gline', velbrook-cli '$line'"
fi
echo "version: $line"
