#!/usr/bin/env bash
# The long fuzz run: every libFuzzer target of the native build for at least PLIMO_FUZZ_RUNS
# executions (default 1,000,000) from its checked-in corpus, then the server's form-decoding
# properties with as many Hypothesis examples (PLIMO_FUZZ_FORM_EXAMPLES, default 1,000,000).
# One line per target in build/native/fuzz-long/summary.txt; logs and any crash files beside it.
#
#   scripts/fuzz-long.sh                  # all targets, one after the other (hours on one core)
#   scripts/fuzz-long.sh midi_player_fuzz # only the named targets ("form" for the server's)
#   nice -n 19 scripts/fuzz-long.sh       # on a shared machine
#
# Exit code 0 when every target ran to its count without a finding.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
runs=${PLIMO_FUZZ_RUNS:-1000000}
examples=${PLIMO_FUZZ_FORM_EXAMPLES:-1000000}
out=build/native/fuzz-long
mkdir -p "$out"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for src in tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
  targets+=(form)
fi

status=0
for target in "${targets[@]}"; do
  start=$(date +%s)
  if [ "$target" = form ]; then
    /usr/bin/python3 server/fuzz_form.py --examples "$examples" >"$out/form.log" 2>&1
    rc=$?
    detail="$examples examples"
  else
    exe=build/native/$target
    if [ ! -x "$exe" ]; then
      echo "fuzz-long: $exe is missing; run scripts/build.sh native" >&2
      exit 2
    fi
    mkdir -p "$out/$target/corpus"
    # Leak checks stay on; a run that finds nothing ends after exactly $runs executions.
    "$exe" -runs="$runs" -print_final_stats=1 -artifact_prefix="$out/$target/" \
      "$out/$target/corpus" "tests/fuzz/corpus/$target" >"$out/$target.log" 2>&1
    rc=$?
    execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$target.log" | grep -o '[0-9]*$')
    cov=$(grep -o 'cov: [0-9]*' "$out/$target.log" | tail -1)
    detail="${execs:-?} executions, ${cov:-cov: ?}"
  fi
  result=$([ $rc -eq 0 ] && echo clean || echo "FAILED (rc=$rc, see $out/$target.log)")
  line="$target: $result, $detail, $(( $(date +%s) - start )) s"
  echo "$line"
  echo "$(date -u +%FT%TZ) $line" >>"$out/summary.txt"
  [ $rc -eq 0 ] || status=1
done
exit $status
