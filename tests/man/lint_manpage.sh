#!/bin/sh
# lint_manpage.sh PAGE PROGRAM: the page renders without a warning, as groff
# and man-db (and so lintian) render it, and names every option that
# PROGRAM --help names.
set -u
page=$1 program=$2
status=0
warnings=$(groff -ww -z -man "$page" 2>&1)
if [ -n "$warnings" ]; then
  printf 'groff: %s\n' "$warnings"
  status=1
fi
if command -v man >/dev/null; then
  warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 \
    man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    printf 'man: %s\n' "$warnings"
    status=1
  fi
fi
options=$("$program" --help | grep -oE '(^|[ ,(])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z-]+' | sort -u)
[ -n "$options" ] || { echo "$program --help names no option"; status=1; }
for option in $options; do
  # In man source every hyphen of an option is written \-.
  escaped=$(printf '%s' "$option" | sed 's/-/\\-/g')
  if ! grep -qF -- "$escaped" "$page"; then
    echo "$page does not name $option"
    status=1
  fi
done
exit $status
