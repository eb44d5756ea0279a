#!/usr/bin/env bash
# Makes the held-out page sets the recognition is measured on: pages of metered music no model datum was drawn
# from, with their notes, each set as `omr-notes` reads a corpus (pages/, scores-pages/).
# usage: make_held_out_pages.sh BUILD OUTPUT FIRST-SEED [FIRST-SEED...]
#        make_held_out_pages.sh BUILD OUTPUT --printed FIRST-SEED
#   BUILD   a build folder holding bin/cantivo-make-samples and share/cantivo/fonts/NeumalisAlt.ttf
#   OUTPUT  one folder per set is made in it, named LAYOUT + seed (+ f for the second music face)
#   FIRST-SEED  thirteen sets from this seed on, in the thirteen layouts below (seed N+0 to N+12)
#   --printed   six sets from the seed on in the layouts of other engravers' print: quartets in a bracket with
#               the clefs close after it, clefs and time digits heavier and broader than the model data's
# Each set holds six pages, clean and with noise (`--copies clean,noise`).
set -euo pipefail
build=$(realpath "$1"); out=$2; shift 2
make=$build/bin/cantivo-make-samples
alt=$build/share/cantivo/fonts/NeumalisAlt.ttf
mkdir -p "$out"
set_of() { # NAME SEED OPTIONS...
  local name=$1 seed=$2; shift 2
  local font=()
  [[ $name == *f ]] && font=(--music-font "$alt")
  QT_QPA_PLATFORM=offscreen "$make" "$out/$name" --music --seed "$seed" --pages 6 --copies clean,noise "${font[@]}" "$@" >/dev/null
}
tup=(--tuplets); tcc=(--tuplets --clef-changes); cc=(--clef-changes)
quar=(--quartets --lines); song=(--songs --lines)
if [ "${1:-}" = --printed ]; then
  s=$2
  set_of brq$((s + 0)) $((s + 0)) "${quar[@]}" --brackets
  set_of brq$((s + 1))f $((s + 1)) "${quar[@]}" --brackets
  set_of hvq$((s + 2)) $((s + 2)) --quartets --brackets --heavy
  set_of hvq$((s + 3))f $((s + 3)) --quartets --brackets --heavy
  set_of hvs$((s + 4)) $((s + 4)) "${song[@]}" --heavy
  set_of hvp$((s + 5))f $((s + 5)) --heavy
  exit 0
fi
for s in "$@"; do
  set_of tup$((s + 0)) $((s + 0)) "${tup[@]}"
  set_of tcc$((s + 1)) $((s + 1)) "${tcc[@]}"
  set_of tcc$((s + 2))f $((s + 2)) "${tcc[@]}"
  set_of tup$((s + 3)) $((s + 3)) "${tup[@]}"
  set_of tcc$((s + 4))f $((s + 4)) "${tcc[@]}"
  set_of tup$((s + 5)) $((s + 5)) "${tup[@]}"
  set_of tcc$((s + 6)) $((s + 6)) "${tcc[@]}"
  set_of tcc$((s + 7))f $((s + 7)) "${tcc[@]}"
  set_of tup$((s + 8))f $((s + 8)) "${tup[@]}"
  set_of song$((s + 9)) $((s + 9)) "${song[@]}"
  set_of quar$((s + 10))f $((s + 10)) "${quar[@]}"
  set_of cc$((s + 11))f $((s + 11)) "${cc[@]}"
  set_of song$((s + 12))f $((s + 12)) "${song[@]}"
done
