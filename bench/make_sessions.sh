#!/usr/bin/env bash
# Writes a script of N option-d sessions (random coefficients, four lines of
# six numbers, then the pause key), ended by "s": two-decimal numbers from
# -99.99 to 99.99, or with "integers" whole numbers from -20 to 20; or with
# "expressions" twelve whole values a session, each an impedance at 50 Hz
# as an engineer types it ("12+j*2*pi*50*35.2m", "1/(j*2*pi*50*4.7u)"); or
# with "functions" twelve whole values a session with units, functions,
# radians and powers ("sqrt(12+5j)*3.3kΩ", "2.2kΩ*exp(j*0.7)"); or
# with "order8" N option-g sessions of eight equations (-x), two-decimal
# complex coefficients and terms, nine lines of sixteen numbers.
# Usage: make_sessions.sh N [integers|expressions|functions|order8]
set -euo pipefail
awk -v sessions="$1" -v kind="${2:-}" 'BEGIN {
  srand(1)
  for (s = 0; s < sessions; s++) {
    if (kind == "order8") {
      printf "g 8\n"
      for (line = 0; line < 9; line++)
        for (k = 0; k < 16; k++)
          printf "%d.%02d%s", int(rand() * 199) - 99, int(rand() * 100), (k < 15 ? " " : "\n")
      printf "k\n"
      continue
    }
    printf "d\n"
    if (kind == "expressions") {
      for (k = 0; k < 12; k++)
        if (k % 2 == 0)
          printf "%d+j*2*pi*50*%d.%dm%s", int(rand() * 100), int(rand() * 100), int(rand() * 10), (k % 3 == 2 ? "\n" : " ")
        else
          printf "1/(j*2*pi*50*%d.%du)%s", 1 + int(rand() * 99), int(rand() * 10), (k % 3 == 2 ? "\n" : " ")
      printf "k\n"
      continue
    }
    if (kind == "functions") {
      for (k = 0; k < 12; k++)
        if (k % 3 == 0)
          printf "sqrt(%d+%dj)*%d.%dkΩ%s", int(rand() * 100), int(rand() * 100), 1 + int(rand() * 9), int(rand() * 10), (k % 3 == 2 ? "\n" : " ")
        else if (k % 3 == 1)
          printf "%d.%dkΩ*exp(j*%d.%d)%s", 1 + int(rand() * 9), int(rand() * 10), int(rand() * 3), int(rand() * 10), (k % 3 == 2 ? "\n" : " ")
        else
          printf "(%d+j%d)^2/abs(%d-%dj)+cis(%d)%s", 1 + int(rand() * 9), int(rand() * 9), 1 + int(rand() * 9), int(rand() * 9), int(rand() * 360), (k % 3 == 2 ? "\n" : " ")
      printf "k\n"
      continue
    }
    for (line = 0; line < 4; line++)
      for (k = 0; k < 6; k++)
        if (kind == "integers")
          printf "%d%s", int(rand() * 41) - 20, (k < 5 ? " " : "\n")
        else
          printf "%d.%02d%s", int(rand() * 199) - 99, int(rand() * 100), (k < 5 ? " " : "\n")
    printf "k\n"
  }
  printf "s\n"
}'
