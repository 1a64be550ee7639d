#!/usr/bin/env bash
# Writes a script of N option-d sessions (random coefficients, four lines of
# six numbers, then the pause key), ended by "s": two-decimal numbers from
# -99.99 to 99.99, or with "integers" whole numbers from -20 to 20.
# Usage: make_sessions.sh N [integers]
set -euo pipefail
awk -v sessions="$1" -v integers="${2:-}" 'BEGIN {
  srand(1)
  for (s = 0; s < sessions; s++) {
    printf "d\n"
    for (line = 0; line < 4; line++)
      for (k = 0; k < 6; k++)
        if (integers != "")
          printf "%d%s", int(rand() * 41) - 20, (k < 5 ? " " : "\n")
        else
          printf "%d.%02d%s", int(rand() * 199) - 99, int(rand() * 100), (k < 5 ? " " : "\n")
    printf "k\n"
  }
  printf "s\n"
}'
