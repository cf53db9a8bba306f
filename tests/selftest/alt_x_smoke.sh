#!/usr/bin/env bash
# The real binary in tmux at 80 x 25: Alt+X opens the test menu, the VCC test
# steps with S, ESC goes back to the menu and ESC at the menu to the main screen.
# shellcheck source=SCRIPTDIR/../support/tmux_session.sh
. "$(dirname "$(readlink -f "$0")")/../support/tmux_session.sh" selftest-smoke "$1"
key_alone() { keys "$@"; sleep 0.5; }  # ESC alone needs its delay

start 80 25 TERM=xterm-256color PROGRAMMER_CARD=sim
wait_for "KAVRO    EPROM Programmer" 10 || { fail "main screen did not appear"; screen; exit 1; }
before=$(screen)
key_alone M-x
wait_for "Testing and alignment" 5 || fail "Alt+X did not open the test menu"
wait_for "Pick up a number :" 5 || fail "no menu prompt"
key_alone 1
wait_for "VCC PIN testing" 5 || fail "1 did not open the VCC test"
wait_for "          5.00V   0V      0V      0V" 5 || fail "no VCC step 0 line"
key_alone s
wait_for "          5.00V   5.00V   0V      0V" 5 || fail "S did not show VCC step 1"
key_alone Escape
wait_for "     MENU.:" 5 || fail "ESC did not go back to the test menu"
key_alone Escape
wait_for "KAVRO    EPROM Programmer" 5 || fail "ESC at the menu did not go back to the main screen"
[ "$(screen)" = "$before" ] || { fail "the main screen is not as it was"; diff <(echo "$before") <(screen); }
key_alone Q
key_alone y
st=$(wait_status)
[ "$st" = 0 ] || fail "quit status '$st'"

[ $failures -eq 0 ] && echo "test menu smoke test passed"
exit $(( failures > 0 ))
