#!/usr/bin/env bash
# The guided levels (indices 0 to 3 and 6) played by their bots from a fresh save: every step
# of the level's list starts and ends in order, each instruction names its controls (no
# "{Control}" left), the tutorial finishes and the level completes after it. A second run of
# level 2 with a remapped sprint key shows that key in the sprint step's text.
# Usage: tutorial_levels.sh SKEETER ASSETS_DIR
set -euo pipefail
skeeter=$1
assets=$2
bots=$(cd "$(dirname "$0")/../levels" && pwd)
. "$(dirname "$0")/lib/level_run.sh"

run() {  # INDEX NAME [extra options]: a fresh player at level INDEX, logged to $data/NAME.jsonl
  local index=$1 name=$2
  shift 2
  save=$data/save-$index
  play_named "$name" "$skeeter" "$assets/scenes/Gameplay.json" "$bots/$index.txt" --level "$index" "$@"
  rm -rf "$save"
}

check() {  # INDEX LOG
  python3 - "$1" "$2" <<'PY'
import json, sys
index, path = int(sys.argv[1]), sys.argv[2]
events = [json.loads(line) for line in open(path)]
def fail(why):
    print(f"FAIL: level {index}: {why}")
    sys.exit(1)
tutorial = [(e["name"], e["args"]) for e in events if e["kind"] == "tutorial"
            and e["name"] in ("started", "step-started", "step-ended", "finished")]
if not tutorial or tutorial[0][0] != "started":
    fail("the tutorial never started")
if tutorial[0][1]["level"] != index:
    fail(f"started for level {tutorial[0][1]['level']}")
steps = tutorial[0][1]["steps"]
expected = ["started"] + [n for s in range(steps) for n in ("step-started", "step-ended")] + ["finished"]
if [name for name, _ in tutorial] != expected:
    fail(f"steps out of order: {[name for name, _ in tutorial]}")
for s in range(steps):
    started, ended = tutorial[1 + 2 * s][1], tutorial[2 + 2 * s][1]
    if started["step"] != s or ended["step"] != s:
        fail(f"step {s} logged as {started['step']}/{ended['step']}")
    if "{" in started["text"] or not started["text"]:
        fail(f"step {s} text is not filled in: {started['text']!r}")
done = [i for i, e in enumerate(events) if e["kind"] == "tutorial" and e["name"] == "finished"]
completed = [i for i, e in enumerate(events) if e["kind"] == "level" and e["name"] == "completed"]
if not completed or completed[0] < done[0]:
    fail("the level did not complete after the tutorial")
design = {e["name"] for e in events if e["kind"] == "design"}
for name in ("Started", "Completed"):
    if not any(d.startswith("Gameplay:Tutorial:Level") and d.endswith(":" + name) for d in design):
        fail(f"no tutorial design event ending in :{name}")
print(f"level {index}: {steps} steps, completed")
PY
}

for index in 0 1 2 3 6; do
  run "$index" "$index"
  check "$index" "$data/$index.jsonl"
done

# A remapped sprint key shows in the sprint step (level 2).
printf '{"buttons": {"Sprint": {"type": "hold", "keys": ["Right Ctrl"], "pad": ["leftshoulder"]}}}\n' \
  >"$data/input.json"
run 2 remapped --input-config "$data/input.json"
grep '"name":"step-started"' "$data/remapped.jsonl" | grep -q '\[Right Ctrl\].*pad LB' ||
  fail "the remapped sprint key is not in the step text"
echo "tutorial levels: ok"
