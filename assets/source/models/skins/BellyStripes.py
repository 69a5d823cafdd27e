# Bright rings around the mosquito's abdomen, following its taper (the abdomen's centre line
# and radii as Mosquito.py grows it), for the striped skins.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _skins import finish, mk  # noqa: E402

mk.reset()
paint = mk.material("Stripes", mk.srgb((1.0, 0.55, 0.05)), roughness=0.45)
parts = []
for k, i in enumerate((1.2, 2.4, 3.6, 4.8)):
    y = 0.25 + i * 0.21
    z = 0.98 - 0.02 * i - 0.0025 * i * i
    r = 0.24 - 0.016 * i
    parts.append(mk.torus(f"Ring{k}", r * 0.93, 0.05 - 0.005 * k, (0, y, z), (90, 0, 0),
                          segments=20, ring=6, material=paint))
finish("BellyStripes", parts)
