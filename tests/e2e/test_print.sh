#!/usr/bin/env bash
# Printing from the real program: File > Print opens the selection dialog with every item
# ticked and the keyboard in the list, Space unticks the first row, Print... goes on to the
# platform's print dialog, which (with no printer installed) prints to a PDF file; the file
# holds the header, the chosen items in list order (a summary wider than the page wrapped, one
# with a line break on two lines), a page break and the footers. Printed again to a file that
# is a link to a full device, the failure is shown and logged, naming the file and the cause.
source "$VESKAL_E2E_LIB"

command -v pdftotext >/dev/null || fail "pdftotext is missing (poppler-utils)"
if command -v lpstat >/dev/null && lpstat -e 2>/dev/null | grep -q .; then
  echo "skipped: printers are installed, the print dialog would not default to a PDF file"
  exit 77
fi

mkdir -p "$USER_DIR"
WIDE=$(for i in $(seq 1 30); do printf 'wideword%d ' "$i"; done)
WIDE=${WIDE% }
item() { stored_item 0 "$1" 1733011200000 "$2" "$3"; } # completed summary text
items() {
  item false "Buy milk" $'two litres\nskimmed'
  item true "Call Bob" "about the car"
  item false "Water plants" "balcony first"
  item true "$WIDE" "wide summary"
  item false $'Broken summary line\nsecond part' "broken summary"
  item false "Long notes" "$(for i in $(seq 1 90); do printf 'note line %d\n' "$i"; done)"
}
stored_list items >"$USER_DIR/veskal-data.xml"
PDF="$HOME/veskal.pdf"

start_veskal
pid=$LAST_PID
wait_until 10 visible_window "$pid" "Veskal!" || fail "window not shown"
win=$(visible_window "$pid" "Veskal!")

# File > Print (Alt+F, P): the selection dialog.
menu_command "$pid" "$win" alt+f p visible_window "$pid" "Print" || fail "File > Print showed no dialog"
select=$(visible_window "$pid" "Print")
# Every item is ticked already; the first row has the focus mark, and Space unticks it.
press space "$select"
# Enter means Print...
press Return "$select"
print_dialog() { # a "Print" window other than the selection dialog
  local id
  id=$(visible_window "$pid" "Print") || return 1
  [ "$id" != "$select" ] && echo "$id"
}
wait_until 10 print_dialog || fail "no print dialog after Print..."
platform=$(print_dialog)
press Return "$platform"
wait_until 15 test -s "$PDF" || fail "nothing printed to $PDF"
wait_until 5 no_visible_window "$pid" "Print" || fail "a print dialog stayed open"

text=$(pdftotext -layout "$PDF" -)
for expected in "Veskal!" "Call Bob" "about the car" "Water plants" "balcony" "Long notes" "note line 90" \
  "Page 1" "Page 2"; do
  grep -qF "$expected" <<<"$text" || fail "\"$expected\" is not in the printout: $text"
done
grep -qF "Buy milk" <<<"$text" && fail "the unticked item was printed: $text"
for i in $(seq 1 30); do
  grep -qw "wideword$i" <<<"$text" || fail "word $i of the wide summary is not in the printout: $text"
done
grep -q "^ *Broken summary line *$" <<<"$text" && grep -q "^ *second part *$" <<<"$text" ||
  fail "the summary's line break did not start a new line: $text"
[ "$(grep -n "Call Bob" <<<"$text" | cut -d: -f1)" -lt "$(grep -n "Water plants" <<<"$text" | cut -d: -f1)" ] ||
  fail "items out of order: $text"
pages=$(pdfinfo "$PDF" | awk '/^Pages:/{print $2}')
[ "$pages" -ge 2 ] || fail "expected a page break: $(pdfinfo "$PDF")"
for ((k = 1; k <= pages; k++)); do
  page=$(pdftotext -f "$k" -l "$k" "$PDF" -)
  [ "$(grep -c "Veskal!" <<<"$page")" -eq 1 ] || fail "page $k has no header: $page"
  grep -q "^Page $k$" <<<"$page" || fail "page $k has no footer: $page"
done
pdfinfo "$PDF" | grep -q "^Title: *Veskal!" || fail "document title: $(pdfinfo "$PDF")"
[ -s "$USER_DIR/veskal-log.txt" ] && grep -q PrintFailure "$USER_DIR/veskal-log.txt" && fail "a print failure was logged"

# Again, to a file that is a link to a device that is always full.
rm "$PDF"
ln -s /dev/full "$PDF"
menu_command "$pid" "$win" alt+f p visible_window "$pid" "Print" || fail "File > Print showed no dialog again"
select=$(visible_window "$pid" "Print")
press Return "$select"
wait_until 10 print_dialog || fail "no print dialog after Print... the second time"
platform=$(print_dialog)
press Return "$platform"
overwrite_question() { # the print dialog asks before it overwrites the existing file
  local id
  for id in $(xdotool search --onlyvisible --pid "$pid" 2>/dev/null); do
    [ "$id" != "$platform" ] && [ "$(xdotool getwindowname "$id" 2>/dev/null)" = "Print" ] && { echo "$id"; return 0; }
  done
  return 1
}
wait_until 10 overwrite_question || fail "the print dialog did not ask to overwrite $PDF"
press y "$(overwrite_question)"
wait_until 15 visible_window "$pid" "Exception" || fail "the failed printout was not shown"
expected="PrintFailure - Cannot write the printout to $PDF (No space left on device)"
grep -qF "$expected" "$USER_DIR/veskal-log.txt" || fail "not logged as \"$expected\": $(cat "$USER_DIR/veskal-log.txt")"
[ -L "$PDF" ] && [ "$(readlink "$PDF")" = /dev/full ] || fail "the link was replaced"
[ -c /dev/full ] || fail "/dev/full is no longer a device"
press Return "$(visible_window "$pid" "Exception")"
wait_until 5 no_visible_window "$pid" "Exception" || fail "the failure box stayed open"

kill -TERM "$pid"
wait_exit "$pid" 10 || fail "did not end on SIGTERM"
echo "ok"
