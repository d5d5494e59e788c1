#!/usr/bin/env bash
# The include graph of the sources has no cycles and no upward arrows: each folder includes
# only its own folder and folders of a lower layer. The core never includes the windows.
#   core: data < callerid, sales, shell, tasks < subscribers, exchange < reports, messaging < stock, cash, invoices < demo
#   ui:   shell < callerid < subscribers < sales, reports < stock, cash, invoices, messaging, tasks < app      (any core folder)
set -uo pipefail
src="${1:-$(dirname "$0")/../../src}"
declare -A core_rank=([data]=0 [callerid]=1 [sales]=1 [shell]=1 [subscribers]=2 [reports]=3 [messaging]=3 [stock]=4 [cash]=4 [invoices]=4 [demo]=5 [tasks]=1 [exchange]=2)
declare -A ui_rank=([shell]=0 [callerid]=1 [subscribers]=2 [sales]=3 [reports]=3 [stock]=4 [cash]=4 [invoices]=4 [messaging]=4 [tasks]=4 [app]=5)
bad=0
check() { # tree folder file
  local tree=$1 folder=$2 file=$3 inc target ttree trank srank
  while IFS= read -r inc; do
    target=${inc%%/*}
    [ "$target" = "$inc" ] && continue # same folder
    if [ -e "$src/ui/$inc" ]; then ttree=ui
    elif [ -e "$src/core/$inc" ]; then ttree=core
    else continue; fi
    if [ "$tree" = core ] && [ "$ttree" = ui ]; then
      echo "$file: the core includes a window header: $inc"; bad=1; continue
    fi
    [ "$tree" = ui ] && [ "$ttree" = core ] && continue
    [ "$target" = "$folder" ] && continue
    if [ "$tree" = core ]; then srank=${core_rank[$folder]:-}; trank=${core_rank[$target]:-}
    else srank=${ui_rank[$folder]:-}; trank=${ui_rank[$target]:-}; fi
    if [ -z "$srank" ] || [ -z "$trank" ]; then
      echo "$file: folder without a layer: $tree/$folder or $ttree/$target"; bad=1
    elif [ "$trank" -ge "$srank" ]; then
      echo "$file: $tree/$folder may not include $ttree/$target ($inc)"; bad=1
    fi
  done < <(sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file")
}
for tree in core ui; do
  for dir in "$src/$tree"/*/; do
    folder=$(basename "$dir")
    while IFS= read -r f; do check "$tree" "$folder" "$f"; done \
      < <(find "$dir" -name '*.h' -o -name '*.cpp')
  done
done
[ "$bad" = 0 ] && echo "layers: no cycles, no upward includes"
exit "$bad"
