#!/usr/bin/env bash
# Runs one fuzz target for a bounded time at the lowest priority:
#   run_fuzz_target.sh <target> <seconds> <work folder> <seed corpus>
# New inputs go to <work folder>/corpus (kept between runs), crashes to
# <work folder>/crash-*; the seeds are only read. Exits non-zero on a finding.
set -euo pipefail
target=$1 seconds=$2 work=$3 seeds=$4
mkdir -p "$work/corpus"
# Scratch files of the targets go to memory where there is a tmpfs for it.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
exec nice -n 19 "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -print_final_stats=1 -artifact_prefix="$work/" "$work/corpus" "$seeds"
