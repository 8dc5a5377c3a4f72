#!/usr/bin/env bash
# Compares two records of record_outputs.sh: standard output, exit status and the files written
# must be the same; standard error may differ (the messages of refused arguments). Each command's
# --help (help-*) is listed, not compared.
#   compare_outputs.sh OLD NEW
old=$1 new=$2
status=0
for f in "$old"/*; do
    name=$(basename "$f")
    case $name in help-*) continue ;; *.err) continue ;; esac
    if ! cmp -s "$f" "$new/$name"; then
        echo "DIFFERS: $name"
        status=1
    fi
done
for f in "$new"/*; do [ -e "$old/$(basename "$f")" ] || { echo "NEW ONLY: $(basename "$f")"; }; done
echo "standard error differs in $(for f in "$old"/*.err; do cmp -s "$f" "$new/$(basename "$f")" || echo x; done | wc -l) cases"
exit $status
