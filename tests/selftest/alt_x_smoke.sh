#!/usr/bin/env bash
# The real binary in tmux at 80 x 25: Alt+X opens the test menu, the VCC test
# steps with S, ESC goes back to the menu and ESC at the menu to the main screen.
set -u
program=$(readlink -f "$1")
work=$(mktemp -d /tmp/programmer-selftest-smoke-XXXXXX)
sock="programmer-selftest-smoke-$$"
failures=0
cleanup() { tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
screen() { tmux -L "$sock" capture-pane -p -t smoke; }
wait_for() {  # text, seconds
    for _ in $(seq 1 $(( $2 * 10 ))); do
        screen | grep -qF -- "$1" && return 0
        sleep 0.1
    done
    return 1
}
keys() { tmux -L "$sock" send-keys -t smoke "$@"; sleep 0.5; }  # ESC alone needs its delay

tmux -L "$sock" -f /dev/null new-session -d -s smoke -x 80 -y 25 \
    "cd '$work' && env TERM=xterm-256color PROGRAMMER_CARD=sim '$program' 2>'$work/stderr'; echo \$? > '$work/status'; sleep 30"
wait_for "KAVRO    EPROM Programmer" 10 || { fail "main screen did not appear"; screen; exit 1; }
before=$(screen)
keys M-x
wait_for "Testing and alignment" 5 || fail "Alt+X did not open the test menu"
wait_for "Pick up a number :" 5 || fail "no menu prompt"
keys 1
wait_for "VCC PIN testing" 5 || fail "1 did not open the VCC test"
wait_for "          5.00V   0V      0V      0V" 5 || fail "no VCC step 0 line"
keys s
wait_for "          5.00V   5.00V   0V      0V" 5 || fail "S did not show VCC step 1"
keys Escape
wait_for "     MENU.:" 5 || fail "ESC did not go back to the test menu"
keys Escape
wait_for "KAVRO    EPROM Programmer" 5 || fail "ESC at the menu did not go back to the main screen"
[ "$(screen)" = "$before" ] || { fail "the main screen is not as it was"; diff <(echo "$before") <(screen); }
keys Q
keys y
for _ in $(seq 1 50); do [ -s "$work/status" ] && break; sleep 0.1; done
[ "$(cat "$work/status" 2>/dev/null)" = 0 ] || fail "quit status '$(cat "$work/status" 2>/dev/null)'"

[ $failures -eq 0 ] && echo "test menu smoke test passed"
exit $(( failures > 0 ))
