# Round glasses in front of the mosquito's big eyes: two thick rims with a bridge, the lenses
# a faint blue, and arms running back along the head.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _skins import finish, mk  # noqa: E402

mk.reset()
rim = mk.material("GlassesRim", mk.srgb((0.12, 0.2, 0.55)), roughness=0.35)
lens = mk.material("GlassesLens", mk.srgb((0.75, 0.9, 1.0)), roughness=0.05, alpha=0.35,
                   double_sided=True)
parts = []
for sx in (1, -1):
    cx, cy, cz = sx * 0.14, -0.7, 1.14
    parts.append(mk.torus("Rim", 0.12, 0.025, (cx, cy, cz), (90, 0, 0), segments=20, ring=6,
                          material=rim))
    parts.append(mk.cylinder("Lens", 0.11, 0.01, (cx, cy, cz), (90, 0, 0), vertices=20,
                             material=lens))
    parts.append(mk.tube("Arm", [(sx * 0.26, -0.69, 1.16), (sx * 0.27, -0.52, 1.2),
                                 (sx * 0.22, -0.32, 1.17)], [0.02, 0.018, 0.016], sides=5,
                         material=rim))
parts.append(mk.tube("Bridge", [(-0.03, -0.71, 1.17), (0, -0.73, 1.2), (0.03, -0.71, 1.17)],
                     [0.018, 0.02, 0.018], sides=5, material=rim))
finish("Glasses", parts)
