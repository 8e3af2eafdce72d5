#!/usr/bin/env bash
# The man pages: no warning from the linters, every option that a
# program's --help lists is described in its page, and every option value
# range that a page states is the one the program accepts.
#
# A page states a range in the paragraph of the option, as "from N to M"
# (digits); an option whose argument is a level must state one. The
# program is run with each value of the range, which it must take (exit
# code 0), and with the value one past each end, which it must refuse.
#
# usage: check.sh SOURCE_DIR BUILD_DIR
set -u
src=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
fail=0
checked=
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# What a program needs besides the option for a run that does nothing
# wrong: marlin a root page, quillet and fettle nothing (options only).
printf '<P>x\n' > "$tmp/index.htm"
probe_args() {
  case $1 in
    marlin) echo index.htm ;;
  esac
}

# "LETTER FIRST LAST" for every stated range of a page, "LETTER - -" for a
# level option without one.
page_ranges() {
  awk '
    function flush() {
      if (letter != "") {
        if (match(text, /from [0-9]+ to [0-9]+/)) {
          split(substr(text, RSTART, RLENGTH), w, " ")
          print letter, w[2], w[4]
        } else if (level)
          print letter, "-", "-"
      }
      letter = ""; text = ""; level = 0
    }
    /^\.(TP|PP|SH|SS)/ { flush(); tag = ($0 ~ /^\.TP/); next }
    tag {
      tag = 0
      if (match($0, /^\.B[IR]? \\-[A-Za-z]/)) {
        letter = substr($0, RLENGTH, 1)
        level = ($0 ~ /level/)
      }
      next
    }
    letter != "" { text = text " " $0 }
    END { flush() }' "$1"
}

# Whether the program takes -LETTER VALUE.
takes() {
  local p=$1 opt=$2
  (cd "$tmp" && "$build/$p/$p" "$opt" $(probe_args "$p") >/dev/null 2>&1)
}
for p in quillet marlin fettle; do
  page="$src/man/$p.1"
  if command -v mandoc >/dev/null 2>&1; then
    out=$(mandoc -T lint -W warning "$page" 2>&1) || [ -n "$out" ] || out="mandoc failed"
    [ -z "$out" ] || { echo "FAIL: mandoc on man/$p.1:"; echo "$out"; fail=1; }
  else
    echo "FAIL: mandoc is not installed (tools/install-deps.sh test)"; fail=1
  fi
  if command -v groff >/dev/null 2>&1; then
    out=$(groff -man -ww -z "$page" 2>&1)
    [ -z "$out" ] || { echo "FAIL: groff on man/$p.1:"; echo "$out"; fail=1; }
  fi
  # The options of the usage text and of the added list: an indented (or
  # "Options:") line that begins with a dash; "-v{...}" and "-i<...>" count
  # as -v and -i.
  options=$("$build/$p/$p" --help | sed -nE 's/^(Options:)? +(--?[A-Za-z?]+).*/\2/p')
  [ -n "$options" ] || { echo "FAIL: no options read from $p --help"; fail=1; }
  for o in $options; do
    man_form=$(printf '%s' "$o" | sed -e 's/-/\\\\-/g' -e 's/?/\\?/g')
    grep -Eq "^\.(B|BI|BR) $man_form( |\$)" "$page" ||
      { echo "FAIL: man/$p.1 does not describe $o"; fail=1; }
  done
  while read -r letter first last; do
    if [ "$first" = - ]; then
      echo "FAIL: man/$p.1 states no range (\"from N to M\") for -$letter"; fail=1
      continue
    fi
    for ((v = first; v <= last; v++)); do
      takes "$p" "-$letter$v" ||
        { echo "FAIL: $p refuses -$letter$v, which man/$p.1 allows"; fail=1; }
    done
    takes "$p" "-$letter$((last + 1))" &&
      { echo "FAIL: $p takes -$letter$((last + 1)), beyond man/$p.1's $first to $last"; fail=1; }
    if [ "$first" -gt 0 ]; then
      takes "$p" "-$letter$((first - 1))" &&
        { echo "FAIL: $p takes -$letter$((first - 1)), below man/$p.1's $first to $last"; fail=1; }
    fi
    checked="$checked $p:-$letter"
  done < <(page_ranges "$page")
done
# The verbosity levels are the ranges the pages must state.
for want in quillet:-v marlin:-v; do
  case " $checked " in
    *" $want "*) ;;
    *) echo "FAIL: no range of ${want#*:} read from man/${want%%:*}.1"; fail=1 ;;
  esac
done
[ "$fail" = 0 ] && echo "ok: man pages"
exit "$fail"
