#!/usr/bin/env bash
# Writes a script of N option-d sessions (random two-decimal coefficients,
# four lines of six numbers, then the pause key), ended by "s".
# Usage: make_sessions.sh N
set -euo pipefail
awk -v sessions="$1" 'BEGIN {
  srand(1)
  for (s = 0; s < sessions; s++) {
    printf "d\n"
    for (line = 0; line < 4; line++)
      for (k = 0; k < 6; k++)
        printf "%d.%02d%s", int(rand() * 199) - 99, int(rand() * 100), (k < 5 ? " " : "\n")
    printf "k\n"
  }
  printf "s\n"
}'
