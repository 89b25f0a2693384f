#!/usr/bin/env bash
# One fuzz target for so many seconds, from the repository's root: its seeds
# from fuzz/corpus/<name>/, what it found kept in <build>/korpus/<name>/, its
# log in <build>/fuzzlogg/<name>.txt, a failing input in <build>/fynd/. Says
# in one line what the run reached (executions, edges), or shows the end of
# the log and fails.
#   bash fuzz/kor.sh <build folder> <seconds> fuzz_<name>
set -u
bygg=$1
sekunder=$2
mal=$3
namn=${mal#fuzz_}
mkdir -p "$bygg/korpus/$namn" "$bygg/fuzzlogg" "$bygg/fynd"
fron=()
[ -d "fuzz/corpus/$namn" ] && fron=("fuzz/corpus/$namn")
logg=$bygg/fuzzlogg/$namn.txt
if "$bygg/fuzz/$mal" -max_total_time="$sekunder" -rss_limit_mb=2048 -timeout=10 \
  -artifact_prefix="$bygg/fynd/$namn-" "$bygg/korpus/$namn" "${fron[@]}" >"$logg" 2>&1; then
  # "#123456 DONE cov: 850 ft: 3120 corp: 410/90Kb lim: 4096 exec/s: 2057 rss: 480Mb"
  rad=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$logg" | tail -n 1)
  antal=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$rad")
  kanter=$(sed -E 's/.* cov: ([0-9]+).*/\1/' <<<"$rad")
  echo "fuzz: $mal, $sekunder s: $antal runs, $kanter edges (cov)"
else
  echo "fuzz: $mal FAILED (log: $logg)"
  tail -n 40 "$logg"
  exit 1
fi
