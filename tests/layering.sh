#!/usr/bin/env bash
# Fails when a file of a core layer includes a header of a higher layer, when the core includes
# Qt, the GUI, the CLI, the stand-in or the demo generator, when the stand-in includes the demo
# generator, or when the grid drawing (render) includes the widgets, the GUI or the CLI.
# Usage: layering.sh SRC_DIR
set -euo pipefail
src="${1:?usage: layering.sh SRC_DIR}"
cd "$src"
find core feed demo render -type f \( -name '*.h' -o -name '*.cpp' \) -print0 |
    xargs -0 grep -HE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' |
    awk '
    BEGIN {
        n = split("text grid records store acquisition meetings race odds prediction registrations betting app database", order, " ")
        for (i = 1; i <= n; i++) rank[order[i]] = i
    }
    {
        file = $0; sub(/:.*/, "", file)
        target = $0; sub(/^[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]/, "", target); sub(/[">].*/, "", target)
        split(file, f, "/"); top = f[1]
        if (top == "core") {
            own = f[2]
            if (!(own in rank)) { print "layering: " file ": core/" own " is not a layer"; bad = 1; next }
            if (target ~ /^(Q|q[a-z]*\/|gui\/|cli\/|feed\/|demo\/)/) {
                print "layering: " file " includes " target " (the core stays below these)"; bad = 1
            } else if (target ~ /^core\//) {
                split(target, t, "/")
                if (rank[t[2]] > rank[own]) {
                    print "layering: " file " (layer " own ") includes " target " (layer " t[2] ", higher)"; bad = 1
                }
            }
        } else if (top == "feed" && target ~ /^(Q|gui\/|cli\/|demo\/)/) {
            print "layering: " file " includes " target; bad = 1
        } else if (top == "render" && target ~ /^(QtWidgets|QtPrintSupport|QWidget|QPrinter|QApplication|gui\/|cli\/|feed\/|demo\/)/) {
            print "layering: " file " includes " target " (the drawing needs Qt Gui only)"; bad = 1
        } else if (top == "demo" && target ~ /^(Q|gui\/|cli\/)/) {
            print "layering: " file " includes " target; bad = 1
        }
    }
    END {
        if (bad) exit 1
        print "layering: every include goes downward"
    }'
