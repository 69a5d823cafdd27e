#!/usr/bin/env bash
# The humans' sight workload in the peer engine and in ours, side by side: both pinned to one
# core, interleaved round by round and N by N, so that a noisy spell hits both. Prints, per N,
# the median per-frame time of frames 60..659 of each, their ratio and the counts.
#   bench/peer/compare.sh [PEER_DIR]   the peer's scripts (default: $PEER_SIGHT_DIR, else
#                                      ../shared/peer-sight beside the repository)
#   ROUNDS=3 CPU=2                     rounds and the core to pin to
#   BENCH=path/to/skeeter_bench        default: build/release/bench/skeeter_bench (built if missing)
# Installs Debian's godot3-server when it is missing. The repository's tests never need this.
set -euo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)
peer=${1:-${PEER_SIGHT_DIR:-$repo/../shared/peer-sight}}
bench=${BENCH:-$repo/build/release/bench/skeeter_bench}
rounds=${ROUNDS:-3}
cpu=${CPU:-2}
if [ ! -f "$peer/bench.gd" ]; then echo "no peer scripts in $peer" >&2; exit 2; fi
if ! command -v godot3-server >/dev/null; then
  apt-get install -y godot3-server >/dev/null
fi
if [ ! -x "$bench" ]; then
  (cd "$repo" && cmake --preset release >/dev/null && cmake --build --preset release --target skeeter_bench)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The peer may write its import cache next to its project: give it a copy.
cp -r "$peer" "$work/peer"
chmod -R u+w "$work/peer"
for round in $(seq "$rounds"); do
  for n in 3 30 100; do
    # The peer's locale setting only quiets its "Unsupported locale" message.
    (cd "$work/peer" && LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 taskset -c "$cpu" godot3-server \
      --path . --video-driver Dummy \
      --audio-driver Dummy --fixed-fps 60 "n=$n" nav=built 2>&1 | grep '^{"bench"') \
      >>"$work/peer.jsonl"
    taskset -c "$cpu" "$bench" --benchmark_filter="BM_SightWorkloadHouse60(BakedPaths)?/$n/" \
      --benchmark_format=json >"$work/ours-$round-$n.json"
  done
done
python3 - "$work" <<'PY'
import glob, json, statistics, sys
work = sys.argv[1]
peer = {}
for line in open(work + "/peer.jsonl"):
    d = json.loads(line)
    peer.setdefault(d["n"], []).append(d)
ours = {}
for f in glob.glob(work + "/ours-*.json"):
    for b in json.load(open(f))["benchmarks"]:
        kind = "baked" if "BakedPaths" in b["name"] else "peer"
        n = int(b["name"].split("/")[1])
        ours.setdefault((kind, n), []).append(b)
med = statistics.median
print("| N | peer median us | ours (peer paths) us | ratio | ours (baked paths) us | ratio |")
print("|---|---|---|---|---|---|")
for n in sorted(peer):
    p = med(r["logic_plus_physics_us"]["median"] for r in peer[n])
    a = med(b["median_us"] for b in ours[("peer", n)])
    c = med(b["median_us"] for b in ours[("baked", n)])
    print("| %d | %.1f | %.2f | %.1fx | %.2f | %.1fx |" % (n, p, a, p / a, c, p / c))
keys = [("overlaps", "overlap_queries"), ("overlap_hits", "overlap_hits"), ("rays", "rays"),
        ("frames_seen", "seen_frames"), ("paths", "repaths")]
print()
print("| N | counts | " + " | ".join(k for k, _ in keys) + " |")
print("|---|---|" + "---|" * len(keys))
for n in sorted(peer):
    c = peer[n][0]["counts"]
    print("| %d | peer | %s |" % (n, " | ".join(str(c[g]) for _, g in keys)))
    for kind in ("peer", "baked"):
        b = ours[(kind, n)][0]
        print("| %d | ours, %s paths | %s |" % (n, kind, " | ".join("%d" % b[k] for k, _ in keys)))
# The verdict, per N: the ratio on the peer's routes and whether our counts are the peer's
# (overlap queries and path calls exact, the rest within 1%).
print()
for n in sorted(peer):
    c = peer[n][0]["counts"]
    b = ours[("peer", n)][0]
    exact = all(int(b[k]) == c[g] for k, g in keys if k in ("overlaps", "paths"))
    near = all(abs(b[k] - c[g]) <= 0.01 * c[g] for k, g in keys)
    ratio = med(r["logic_plus_physics_us"]["median"] for r in peer[n]) / med(
        x["median_us"] for x in ours[("peer", n)])
    print("N=%d: %.1fx the peer (%s 25x); counts %s" % (
        n, ratio, ">=" if ratio >= 25 else "under",
        "match the peer's" if exact and near else "differ from the peer's"))
PY
