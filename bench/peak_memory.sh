#!/usr/bin/env bash
# Peak memory and wall time of autoplay runs of the real binary, short and long, with /usr/bin/time:
# the peak should barely grow with the length of the run.
#
#   bench/peak_memory.sh [GAME] [LEVELS...]     (default: build/blockpuzzle, 10 100 200 levels)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/blockpuzzle}
shift || true
levels=("$@")
[ ${#levels[@]} -gt 0 ] || levels=(10 100 200)
if [ ! -x /usr/bin/time ]; then
  echo "peak_memory: /usr/bin/time is missing (Debian package: time)" >&2
  exit 2
fi
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

printf '%-8s %-12s %-10s %s\n' levels "peak RSS" "wall s" "autoplay"
for n in "${levels[@]}"; do
  rm -rf "${data:?}"/*
  out=$(/usr/bin/time -v "$game" --headless --autoplay --levels "$n" --seed 7 --data-dir "$data" 2>&1)
  rss=$(sed -n 's/^\s*Maximum resident set size (kbytes): //p' <<<"$out")
  wall=$(sed -n 's/^\s*Elapsed (wall clock) time (h:mm:ss or m:ss): //p' <<<"$out")
  summary=$(grep '^autoplay:' <<<"$out" || echo "no summary")
  printf '%-8s %-12s %-10s %s\n' "$n" "$((rss / 1024)) MiB" "$wall" "$summary"
done
