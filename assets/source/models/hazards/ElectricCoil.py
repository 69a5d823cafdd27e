# An electric coil: a copper spiral wound round a white ceramic core between two dark
# terminals, 0.45 m long on a small base; the wire ends bare where sparks jump. Origin under
# the base.
import math
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import modelkit as mk  # noqa: E402

mk.reset()
base_mat = mk.material("CoilBase", mk.srgb((0.2, 0.2, 0.22)), roughness=0.5, metallic=0.3)
ceramic = mk.material("Ceramic", mk.srgb((0.93, 0.93, 0.9)), roughness=0.3)
copper = mk.material("Copper", mk.srgb((0.85, 0.48, 0.25)), roughness=0.3, metallic=0.9)
live = mk.material("Live", mk.srgb((0.45, 0.8, 1.0)), roughness=0.3,
                   emission=mk.srgb((0.4, 0.75, 1.0)), emission_strength=2.0)
H = 0.12
mk.join("Base", [
    mk.rounded_box("Plinth", (0.5, 0.16, 0.04), (0, 0, 0.02), (0, 0, 0), bevel=0.01, material=base_mat),
    mk.cylinder("TerminalL", 0.035, 0.09, (0.21, 0, 0.085), material=base_mat),
    mk.cylinder("TerminalR", 0.035, 0.09, (-0.21, 0, 0.085), material=base_mat),
])
mk.cylinder("Core", 0.028, 0.38, (0, 0, H), rotation=(0, 90, 0), material=ceramic)
points = []
turns, steps = 9.0, 270
for k in range(steps + 1):
    t = k / steps
    a = 2 * math.pi * turns * t
    points.append((-0.17 + 0.34 * t, 0.036 * math.cos(a), H + 0.036 * math.sin(a)))
mk.tube("Wire", points, [0.006] * len(points), sides=5, material=copper)
mk.join("Tips", [mk.sphere("TipL", 0.014, (0.19, 0, H + 0.03), material=live),
                 mk.sphere("TipR", 0.014, (-0.19, 0, H + 0.03), material=live)])
if mk.preview_path():
    mk.preview(mk.preview_path(), target=(0, 0, 0.1), distance=1.0, yaw=-30, pitch=25)
mk.export_glb(mk.out_path())
