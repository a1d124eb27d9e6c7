#!/usr/bin/env bash
# The credit: a click on the diagram hides it and shows "by Brennick"; each click on that label
# asks the desktop to open the maker's page once (through xdg-open, which lib.sh stands in for).
# shellcheck source=SCRIPTDIR/lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_init "$@"
readonly PAGE=https://brennick.example.org/
launch
opened=$E2E_WORK/opened.log

# (549, 300) lies on the diagram's black frame, (640, 310) on a white cell of it.
e2e_step "the diagram shows; a click on it hides it"
wait_pixel 549 300 "$BLACK"
click_at "${DIAGRAM_AT[@]}"
wait_until "the diagram to go" pixel_is_not 549 300 "$BLACK"
wait_until "the diagram to go" pixel_is_not 640 310 "$WHITE"

e2e_step "the label shows in the diagram's place"
label_colours() {
    device_colours 673 352 61 13
}
label_drawn() { (($(label_colours) > 1)); }
wait_until "the label to show" label_drawn
[[ ! -e $opened ]] || e2e_fail "the reveal opened a page: $(cat "$opened")"

# Clicks on the label lie more than a second apart: two quick ones would make a double click.
expect_opened() {
    local count=$1
    lines_are() { [[ -f $opened && $(wc -l <"$opened") -ge $count ]]; }
    wait_until "open request $count" lines_are
    sleep 2 # room for a surplus request to show up
    local expected
    expected=$(printf "$PAGE\\n%.0s" $(seq "$count"))
    [[ $(<"$opened") == "$expected" ]] || e2e_fail "open requests: expected $count of $PAGE, got:
$(cat "$opened")"
}

e2e_step "one click on the label: one request for the page"
click_at "${CREDIT_AT[@]}"
expect_opened 1

e2e_step "a second click: a second request; the diagram stays hidden"
click_at "${CREDIT_AT[@]}"
expect_opened 2
wait_until "the diagram to stay hidden" pixel_is_not 549 300 "$BLACK"
