#!/bin/sh
# Runs the page's link, whose Asyncify step rewrites the functions its wait path names, and
# fails it when a name or pattern of that list matches no function of the program: a function
# gone under the optimiser would leave its callers unrewritten, and a wait through them would
# stop the page. The linked files are removed then, so that the next build links again.
log=$(mktemp) || exit 1
"$@" 2>"$log"
status=$?
cat "$log" >&2
if [ "$status" -eq 0 ] && grep -q "Asyncify onlylist contained a non-" "$log"; then
  echo "error: the page's wait path (web.cmake) names what the program does not have, above:" \
       "mark the function ZOT_WAIT_PATH (gfx/wait_path.h) or take it off the list" >&2
  status=1
  output=""
  previous=""
  for word in "$@"; do
    [ "$previous" = "-o" ] && output=$word
    previous=$word
  done
  if [ -n "$output" ]; then
    rm -f "$output" "${output%.js}.wasm"
  fi
fi
rm -f "$log"
exit "$status"
