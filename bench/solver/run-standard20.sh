#!/usr/bin/env bash
# The search on the 20 standard boards at a given budget: the per-board table
# and the total beside the published anchors and the largest-group-first player.
#   bench/solver/run-standard20.sh [--time S | --nodes N] [--threads T] [--jobs J] [--seed N] [--method M]
# --jobs runs J boards at once (each with T threads); the default is one at a time.
# --method policy runs the nested policy search over the beam (lumora-solve --method).
# Needs a build: lumora-solve and search_tune in build/ (or $LUMORA_BUILD_DIR).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${LUMORA_BUILD_DIR:-$here/../../build}
solve=$build/src/solve/lumora-solve
tune=$build/bench/solver/search_tune
boards=$here/samegame-standard20.txt
budget=(--time 10) threads=1 jobs=1 seed=1 method=beam
while [ $# -gt 0 ]; do
  case $1 in
    --time|--nodes) budget=("$1" "$2"); shift 2 ;;
    --threads) threads=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    --seed) seed=$2; shift 2 ;;
    --method) method=$2; shift 2 ;;
    *) echo "run-standard20: unknown option $1" >&2; exit 2 ;;
  esac
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One file a board, so that --jobs can run them side by side.
awk -v dir="$work" '
  /^#/ { next }
  /^$/ { if (open) { close(f); open = 0 } next }
  { if (!open) { n++; f = sprintf("%s/board%02d.txt", dir, n); open = 1 } print > f }
' "$boards"

start=$(date +%s)
ls "$work"/board*.txt | xargs -P "$jobs" -I{} sh -c \
  '"$0" --rules standard "$1" "$2" --threads "$3" --seed "$4" --method "$6" "$5" > "$5.out" && "$0" --check "$5" "$5.out" > "$5.check"' \
  "$solve" "${budget[@]}" "$threads" "$seed" {} "$method"
elapsed=$(( $(date +%s) - start ))
"$tune" "$boards" standard --greedy 1 > "$work/greedy.txt"

echo "budget ${budget[*]} a board, method $method, $threads thread(s) each, $jobs board(s) at a time, seed $seed; $(nproc) cores; load: $(uptime | sed 's/.*load average: //')"
printf '%-6s %8s %8s %6s\n' board search greedy moves
total=0 gtotal=0
for k in $(seq 1 20); do
  f=$(printf '%s/board%02d.txt' "$work" "$k")
  read -r _ _ _ score _ moves < "$f.out"
  read -r _ _ _ checked < "$f.check"
  if [ "$checked" != "$score" ]; then echo "board $k: the replay scores $checked, the search said $score" >&2; exit 1; fi
  greedy=$(awk -v k="$k" '$1 == k { print $2 }' "$work/greedy.txt")
  printf '%-6s %8s %8s %6s\n' "$k" "$score" "$greedy" "$moves"
  total=$((total + score)) gtotal=$((gtotal + greedy))
done
printf '%-6s %8s %8s\n' total "$total" "$gtotal"
echo "wall time ${elapsed} s"
cat <<'ANCHORS'
published totals: NMCS level 3 77934, single-player MCTS 78012, NRPA 80030,
distributed NRPA 83050, best posted on the web 87858
ANCHORS
