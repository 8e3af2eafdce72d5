#!/usr/bin/env bash
# Races of another user against root: an attacker account (a throwaway user
# id, no account needed) swaps entries of a folder it may write, as fast as
# it can, while root runs one of the programs there again and again. The
# victim's files, outside that folder, must never change, and no run may
# hang.
#
# usage: links.sh BUILD_DIR walk|open|pages|output
#   STRESS_SECONDS   how long the attacker swaps (default 2)
# Exit 77 (a skipped test) unless run as root.
set -u
build=$(cd "$1" && pwd)
case_name=$2
seconds=${STRESS_SECONDS:-2}
attacker=64917

if [ "$(id -u)" != 0 ]; then
    echo "skipped: the link races need root (an attacker's and a victim's files)"
    exit 77
fi

tmp=$(mktemp -d /tmp/links-stress.XXXXXX)
chmod 755 "$tmp"
pids=()      # everything started in the background
swappers=()  # ... of which the attacker's swappers
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

# The attacker's folder, where root runs the programs, and the victim's.
run="$tmp/run"
victim="$tmp/victim"
mkdir -m 0777 "$run"
chown "$attacker:$attacker" "$run"
mkdir -m 0700 "$victim"
printf 'x secret\n' > "$victim/secret"
printf 'x\n' > "$victim/a.txt"
cp "$build/tests/stress_swap" "$tmp/swap"
chmod 755 "$tmp/swap"

as_attacker() { setpriv --reuid="$attacker" --regid="$attacker" --clear-groups -- "$@"; }
# Starts the attacker's swapping of two names in the background.
swap() {
    as_attacker "$tmp/swap" "$seconds" "$1" "$2" > /dev/null &
    pids+=($!)
    swappers+=($!)
}
# Runs a command as root again and again while the attacker swaps; a run
# that takes more than 5 s counts as hung.
race() {
    local end=$((SECONDS + seconds)) runs=0
    while [ $SECONDS -lt $end ]; do
        timeout 5 "$@" > /dev/null 2>&1
        [ $? = 124 ] && { echo "FAIL: a run hung: $*"; exit 1; }
        runs=$((runs + 1))
    done
    echo "$runs runs of ${1##*/} against the swaps"
}
snapshot() { (cd "$victim" && ls -la --time-style=+%s.%N . && cat ./*) 2>&1 | md5sum; }
before=$(snapshot)
check_victim() {
    [ "$(snapshot)" = "$before" ] || { echo "FAIL: a file of the victim changed"; ls -la "$victim"; exit 1; }
}

cd "$run"
case $case_name in
walk)
    # A subfolder of the tree and a link to the victim's folder trade places.
    as_attacker mkdir -p tree/sub
    as_attacker sh -c 'printf "x\n" > tree/sub/a.txt; ln -s ../../victim tree/evil'
    swap tree/sub tree/evil
    race "$build/fettle/fettle" -rq 'tree/*.txt' x x
    ;;
open)
    # The file trades places with a named pipe that a writer of the victim's
    # waits on (under a second name), and with a link to the victim's file.
    as_attacker sh -c 'printf "x\n" > a.txt; printf "x\n" > b.txt; mkfifo pipe; ln pipe p.txt'
    as_attacker ln -s ../victim/a.txt l.txt
    ( exec 3> "$run/pipe"; echo released > "$tmp/released" ) & pids+=($!)
    swap a.txt p.txt
    swap b.txt l.txt
    race "$build/fettle/fettle" -q '*.txt' x x
    [ -e "$tmp/released" ] && { echo "FAIL: the named pipe was opened"; exit 1; }
    # A lock the attacker keeps on the file makes the run busy, not hung.
    as_attacker sh -c 'printf "x\n" > c.dat'
    as_attacker bash -c 'exec 9< c.dat; flock 9; exec sleep 60' > /dev/null 2>&1 &
    pids+=($!)
    sleep 0.3
    out=$(timeout 5 "$build/fettle/fettle" -q c.dat x x)
    rc=$?
    [ $rc = 124 ] && { echo "FAIL: a lock of the attacker's hangs the run"; exit 1; }
    [ "$out" = 'Searching for "x" in "c.dat"...
Error 32 writing file "c.dat".' ] && [ $rc = 1 ] || { echo "FAIL: rc $rc, $out"; exit 1; }
    ;;
pages)
    # The output folder trades places with a link to the victim's folder,
    # and a page with a link to the victim's file.
    printf '/*\n *@@sourcefile a.c:\n *      a file.\n */\n/*\n *@@ f:\n *      a function.\n */\nint f(void)\n{\n}\n' > a.c
    "$build/quillet/quillet" -v0 a.c > /dev/null
    chown -R "$attacker:$attacker" HTML
    as_attacker sh -c 'ln -s ../victim evil; ln -s ../../victim/secret HTML-evil-page'
    as_attacker mv HTML-evil-page HTML/evil.htm
    swap HTML evil
    swap HTML/index.htm HTML/evil.htm
    race "$build/quillet/quillet" -v0 a.c
    ;;
output)
    # The output becomes a link to the victim's file again and again (each
    # output renamed into place takes the link's name).
    printf '<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY><P>x</BODY></HTML>\n' > index.htm
    as_attacker bash -c "end=\$((SECONDS + $seconds)); while [ \$SECONDS -lt \$end ]; do
        ln -sfn ../victim/secret index.ipf; printf old > t; mv -f t index.ipf; done" &
    pids+=($!)
    swappers+=($!)
    race "$build/marlin/marlin" -v0 index.htm
    ;;
*)
    echo "unknown case $case_name"
    exit 2
    ;;
esac
wait "${swappers[@]}" 2>/dev/null
check_victim
echo "the victim's files are unchanged"
