#!/usr/bin/env bash
# Plays scripted runs in a real window under Xvfb (Mesa's software renderer): a throw on the
# first level; the first level won and then the shop; a bomb chain and a pane broken; the pause
# panel and the level grid it leads to, on a 9:16 and on a tall phone; the first level won on the
# tall phone; the first level of each area on the shipped content. Then checks the screenshots,
# records the throw as a replay and plays it back, and replays the first level's plan on a fresh
# save (whose level to resume is that one).
# Usage: tests/e2e/run.sh path/to/rebound
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
rebound="$(realpath "${1:?usage: run.sh path/to/rebound}")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The scripts press at screen points worked out on the old sample levels, so they play those.
samples="$here/../fixtures/samples"
cd "$work"
# Each script on a fresh save, so each starts on the first level, or on the level named after
# the colon; at 540 x 960, or at the size after the @. The game's own scripted-run report is one
# JSON line with the frame figures.
for run in throw shop explosion:Classic_Level_1_6 glass:Classic_Level_1_7 pause \
           pause_tall@540x1170 completed_tall@540x1170; do
    size=540x960
    [[ "$run" == *@* ]] && size="${run#*@}"
    run="${run%@*}"
    script="${run%%:*}"
    scene=()
    [[ "$run" == *:* ]] && scene=(--scene "${run#*:}")
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$rebound" --content "$samples" --data "$work/data-$script" --size "$size" "${scene[@]}" \
        --script "$here/$script.script" \
        >"$work/$script-report.json" 2>"$work/$script.log" || { cat "$work/$script.log"; exit 1; }
    echo "e2e $script run: $(tail -n 1 "$work/$script-report.json")"
done
# The first level of each area, on the shipped content: its palette, its hint, its whole arena.
content="$here/../../content"
for area in 1 2 3 4 5; do
    xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$rebound" --content "$content" --data "$work/data-area-$area" --size 540x960 \
        --scene "Classic_Level_${area}_1" --script "$here/area.script" \
        >"$work/area-$area-report.json" 2>"$work/area-$area.log" || { cat "$work/area-$area.log"; exit 1; }
    mv "$work/area.png" "$work/area_$area.png"
    mv "$work/area.json" "$work/area_$area.json"
    echo "e2e area $area run: $(tail -n 1 "$work/area-$area-report.json")"
done
python3 "$here/check_screenshot.py" "$work"

# The player's input recorded as a replay, and the replay played back in the window.
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$rebound" --content "$samples" --data "$work/data-record" --size 540x960 --script "$here/throw.script" \
    --record "$work/throw.replay.json" >/dev/null 2>"$work/record.log" || { cat "$work/record.log"; exit 1; }
python3 - "$work/throw.replay.json" <<'CHECK'
import json, sys
replay = json.load(open(sys.argv[1]))
kinds = [i["pointer"] for i in replay["inputs"]]
assert replay["level"] == "Classic_Level_1_1", replay["level"]
assert kinds[0] == "down" and kinds[-1] == "up" and "move" in kinds, kinds
print("ok   throw.replay.json: the press, drag and release in Classic_Level_1_1")
CHECK
printf 'at 8.0 quit\n' >"$work/quit.script"
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$rebound" --content "$samples" --data "$work/data-replay" --size 540x960 --replay "$work/throw.replay.json" \
    --script "$work/quit.script" >/dev/null 2>"$work/replay.log" || { cat "$work/replay.log"; exit 1; }
grep -q "SHIELD DESREOT" "$work/replay.log" || { echo "FAIL the replayed throw never flew"; exit 1; }
echo "ok   the replay throws in the window"

# A plan replayed on a fresh save whose level to resume is the plan's own: its throw wins there.
xvfb-run -a -s "-screen 0 1280x1024x24" \
    "$rebound" --content "$content" --data "$work/data-plan" --size 540x960 \
    --replay "$content/solutions/Classic_Level_1_1.json" --script "$work/quit.script" \
    >/dev/null 2>"$work/plan.log" || { cat "$work/plan.log"; exit 1; }
"$(dirname "$rebound")/rebound-sim" --data "$work/data-plan" progress --json \
    >"$work/plan.json" 2>>"$work/plan.log"
python3 - "$work/plan.json" <<'CHECK'
import json, sys
first = json.load(open(sys.argv[1]))["levels"][0]
assert first["name"] == "Classic_Level_1_1" and first["completed"] and first["stars"] == 3, first
print("ok   the first level's plan, replayed on a fresh save, wins it in the window")
CHECK
