#!/usr/bin/env bash
# The HUD's key hints follow a remapped input config: the sprint button names the right Ctrl
# key, the suck button (shown once landed) keeps Space, the pause button (no key left) shows none.
# Usage: hud_keys.sh SKEETER_BINARY ASSETS_DIR
set -euo pipefail
here=$(dirname "$0")
. "$here/lib/level_run.sh"
play_level "$1" "$2/scenes/MosquitoLevel.json" "$here/scripts/hud-keys.txt" \
  --input-config "$here/scripts/hud-keys-input.json"

python3 - "$log" <<'PY'
import json, sys
hints = {}
for line in open(sys.argv[1]):
    e = json.loads(line)
    if e["kind"] == "hud" and e["name"] == "key-hint":
        hints[e["args"]["control"]] = e["args"]  # the last row of each control is what shows
expected = {
    "Sprint": ("Right Ctrl", "Controls/SprintButton"),
    "Suck": ("Space", "SuckButton"),  # shown once the mosquito sits on the wife
    "Pause": ("", "PauseButton"),
}
for control, (text, button) in expected.items():
    if control not in hints:
        sys.exit(f"FAIL: no key-hint row for {control} (rows: {sorted(hints)})")
    seen = hints[control]
    if (seen["text"], seen["device"], seen["object"]) != (text, "keyboard", button.split("/")[-1] + "/Key"):
        sys.exit(f"FAIL: {control} hint reads {seen}, expected {text!r} on {button}/Key")
print("hud keys: ok")
PY
