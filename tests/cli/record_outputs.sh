#!/usr/bin/env bash
# Records what a velbrook-cli build prints for every command and option combination: for each
# case its standard output, standard error and exit status, one file each, so the records of two
# builds compare with `diff -r`. Timings are blanked. Read-only commands run on a demo store made
# beforehand (`velbrook-cli --home DIR demo --now 20240605`); the others on scratch folders below
# SCRATCH (the same path for both builds, since paths appear in the output).
#
#   record_outputs.sh CLI DEMO_HOME OUTDIR
set -uo pipefail

cli=$(realpath "$1")
H=$(realpath "$2")
out=$3
S=${SCRATCH:-/tmp/velbrook-cli-compare}
mkdir -p "$out"

run() {  # run NAME ARGS...
    local name=$1
    shift
    env -u XDG_DATA_HOME -u VELBROOK_HOME HOME="$S/home" VELBROOK_CREDENTIAL_STORE=memory \
        "$cli" "$@" >"$out/$name.out" 2>"$out/$name.err" </dev/null
    echo $? >"$out/$name.code"
    sed -i -E 's/^(seconds|milliseconds)=.*/\1=X/' "$out/$name.out"
}

fresh() { rm -rf "$S" && mkdir -p "$S/home"; }

# A race key, a date and an odds time of the demo store.
day=20240608
key=${day}0201
oddsDir=$H/JRA-VAN/ODDS/2024/$day
raceDir=$H/JRA-VAN/RACE/2024/$day
first() { find "$H/JRA-VAN" -name "$1" | sort | head -1; }

fresh
# The program itself.
run top-none
run top-help --help
run top-h -h
run top-version --version
run top-home-missing --home
run top-unknown --home "$H" nosuch
run top-home-only --home "$H"

# settings
run settings --home "$H" settings
run settings-home-eq --home="$H" settings
run settings-extra --home "$H" settings extra

# feed-settings
run feed-settings --home "$H" feed-settings
for bad in "--key lost" "--speed -2" "--clock 20240230000000" "--clock" "--color red" "--feed" "extra"; do
    fresh
    run "feed-settings-bad-${bad//[^a-z0-9]/_}" --home "$S/fs" feed-settings $bad
done
run feed-settings-empty-feed --home "$S/fs" feed-settings --feed ""
fresh
run feed-settings-set --home "$S/fs" feed-settings --feed /srv/feed --key expired --speed 0.5 --clock 20240608093000
run feed-settings-after-set --home "$S/fs" feed-settings
run feed-settings-set2 --home "$S/fs" feed-settings --speed instant --clock system --key missing --speed 3
run feed-settings-after-set2 --home "$S/fs" feed-settings

# demo-feed
fresh
run demo-feed --home "$S/p" demo-feed --out "$S/feed" --date 20240605 --weeks 0 --seed 7
(cd "$S/feed" && find . -type f | sort | xargs md5sum) >"$out/demo-feed.files"
for bad in "" "--out $S/x" "--date 20240605" "--out $S/x --date 20240230" "--out $S/x --date 2024060" \
    "--out $S/x --date 20240605 --seed -1" "--out $S/x --date 20240605 --weeks 105" "--out $S/x --date 20240605 --weeks x" \
    "--out" "--out $S/x --date 20240605 --colour 1" "--out $S/x --date 20240605 extra"; do
    run "demo-feed-bad-${bad//[^a-z0-9]/_}" demo-feed $bad
done

# race
for k in "$key" ${day}0511 ${day}0612 202401060601; do
    run race-$k --home "$H" race "$k"
    run race-$k-tsv --home "$H" race "$k" --format tsv
    run race-$k-json --home "$H" race "$k" --format json
    run race-$k-panels --home "$H" race "$k" --panels
    run race-$k-panels-json --home "$H" race --panels --format json "$k"
done
run race-missing --home "$H" race 202406080299
for bad in "" "2024060802" "$key --format xml" "$key extra" "$key --format" "--panels" "$key --colour"; do
    run "race-bad-${bad//[^a-z0-9]/_}" --home "$H" race $bad
done

# days
for a in "2024" "2024 06" "2024 01" "2024 all" "2023" "2023 12" "2025"; do
    run "days-${a// /_}" --home "$H" days $a
done
for bad in "" "1984" "2024 13" "2024 6" "2024 00" "2024 06 x" "24"; do
    run "days-bad-${bad// /_}" --home "$H" days $bad
done

# races
for d in $day 20240609 20240106 20240101; do
    run races-$d --home "$H" races $d
    run races-$d-json --home "$H" races $d --format json
done
for bad in "" "2024-06-08" "$day extra" "$day --format xml" "$day --format"; do
    run "races-bad-${bad//[^a-z0-9]/_}" --home "$H" races $bad
done

# record, every kind
oddsTime=202406081030
for kf in "RA:$raceDir/RA${key}.txt" "RA:$oddsDir/RA${key}.txt" "SE:$(first 'SE*.txt')" "HR:$oddsDir/HR${key}.txt" \
    "O1:$oddsDir/ZO${key}.odz" "O2:$oddsDir/UO${key}.odz" "O3:$oddsDir/WO${key}.odz" "O4:$oddsDir/YO${key}.odz" \
    "O5:$oddsDir/SO${key}.odz" "O6:$oddsDir/QO${key}.odz" "O1:$oddsDir/ZO${key}.txt" \
    "UM:$(first 'UM*.txt')" "KS:$(first 'KS*.txt')" "CH:$(first 'CH*.txt')" "BN:$(first 'BN*.txt')" \
    "RC:$(first 'RC*.txt')" "TK:$(first 'TK*.txt')" "HC:$H/none.txt" "WH:$(first 'WH*.txt')" "DM:$(first 'DM*.txt')" \
    "WE:$(first 'WE*.txt')" "AV:$(first 'AV*.txt')" "JC:$(first 'JC*.txt')" "TC:$(first 'TC*.txt')" \
    "CC:$(first 'CC*.txt')"; do
    k=${kf%%:*}
    f=${kf#*:}
    n=$k-$(basename "$f")
    run record-$n record "$k" "$f"
    run record-$n-lower record "${k,,}" "$f"
    run record-$n-index1 record "$k" "$f" --index 1
    run record-$n-index2eq record "$k" "$f" --index=2
    run record-$n-index9 record "$k" "$f" --index 9
    run record-$n-time record "$k" "$f" --time $oddsTime
    run record-$n-time-eq record --time=202406081200 "$k" "$f"
    run record-$n-axis record "$k" "$f" --axis 3
    run record-$n-tosu record "$k" "$f" --tosu 10
    run record-$n-tosu-index record "$k" "$f" --tosu=12 --index 1
done
run record-missing record RA "$H/missing.txt"
f=$oddsDir/UO${key}.odz
for bad in "" "RA" "RA $f extra" "ZZ $f" "RA $f --index 0" "RA $f --index x" "RA $f --index" "RA $f --time 2024010615" \
    "RA $f --axis 19" "RA $f --tosu -1" "RA $f --colour 1" "RA $f --time 202401061500" "O2 $f --index 1 --time 202406081030" \
    "O2 $f --index=" "O2 $f --index 0000000001" "O2 $f --index +1"; do
    run "record-bad-${bad//[^A-Za-z0-9]/_}" record $bad
done

# meetings
for n in 20240607 20240610 202406101300 20240610130000 20240617 20240101; do
    run meetings-$n --home "$H" meetings --now $n
done
for bad in "--now x" "--now" "extra" "--now 20240230" "--now 2024060725"; do
    run "meetings-bad-${bad//[^a-z0-9]/_}" --home "$H" meetings $bad
done

# download, each flow on a fresh program folder served from a small demo feed
for what in week week-supplement raceday odds results meeting changes owners owners-store "history --from 20240601"; do
    fresh
    "$cli" demo-feed --out "$S/feed" --date 20240605 --weeks 1 >/dev/null 2>&1
    run "download-setup-${what//[^a-z0-9]/_}" --home "$S/p" feed-settings --feed "$S/feed" --speed 0 --clock 20240610130000
    run "download-${what//[^a-z0-9]/_}" --home "$S/p" download $what --now 20240610130000
    (cd "$S/home" && find . -type f | sort | xargs md5sum) >"$out/download-${what//[^a-z0-9]/_}.files" 2>/dev/null
done
for bad in "" "everything" "history" "week --from 20240101" "history --from 2024" "odds --now tomorrow" \
    "week extra" "week --now" "week --colour 1" "--now 20240610 week"; do
    run "download-bad-${bad//[^a-z0-9]/_}" --home "$S/p" download $bad
done

# demo
fresh
run demo --home "$S/d" demo --now 20240605 --weeks 1 --seed 3
for bad in "--weeks 105" "--seed x" "--now" "--now 2024" "extra" "--colour 1"; do
    run "demo-bad-${bad//[^a-z0-9]/_}" --home "$S/d" demo $bad
done

# Each command's help (printed by the new parser only).
for c in settings feed-settings demo-feed race days races record download meetings demo; do
    run help-$c --home "$H" $c --help
done
rm -rf "$S"
