#!/bin/sh
# Prints the "row" lines of the benchmark outputs given as arguments as one table.
awk -F '\t' '
  $1 == "row" { n++; bench[n] = $2; measure[n] = $3; value[n] = $4; goal[n] = $5; verdict[n] = $6
                if (length($3) > width) width = length($3) }
  END {
    if (n == 0) exit 1
    format = "%-10s %-" width "s %14s %12s %s\n"
    printf format, "benchmark", "measure", "value", "goal", ""
    for (i = 1; i <= n; i++) printf format, bench[i], measure[i], value[i], goal[i], verdict[i]
  }' "$@"
