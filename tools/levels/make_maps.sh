#!/bin/sh
# Rebuilds everything the game takes from the level files, from the repository's root:
# the maps and the map list (the map tool, each chapter in its own look), the par table
# (the solver's fewest pushes) and the difficulty table. Run it after any level changed:
#
#     tools/levels/make_maps.sh [BUILD_TREE]      (default build/release; build the tools first)
set -eu
tree=${1:-build/release}
levels="tools/levels/*.txt tools/levels/chapter*/*.txt"

"$tree/tools/vellmarch_maptool"
pars=$(mktemp)
trap 'rm -f "$pars"' EXIT
# shellcheck disable=SC2086
"$tree/tools/vellmarch_solver" --markdown $levels > "$pars"
# One row per level: | file | name | size | blocks | pushes | ...; the level's file names its map.
awk -F'|' 'BEGIN { print "{" }
  $2 ~ /\.txt/ { gsub(/ /, "", $2); gsub(/ /, "", $6); sub(/\.txt$/, ".json", $2)
                 rows[++n] = sprintf("  \"%s\": %s", $2, $6) }
  END { for (i = 1; i <= n; i++) print rows[i] (i < n ? "," : ""); print "}" }' "$pars" > data/base/par.json
# shellcheck disable=SC2086
"$tree/tools/vellmarch_levelgen" table $levels > tools/levels/difficulty.tsv
echo "make_maps: maps, par table and difficulty table written"
