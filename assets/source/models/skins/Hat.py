# A cowboy hat on the mosquito's head: a wide brim curled at the sides, a dented crown and a
# band, tipped back a little so the eyes stay clear.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _skins import HEAD, finish, mk  # noqa: E402

mk.reset()
felt = mk.material("HatFelt", mk.srgb((0.36, 0.2, 0.1)), roughness=0.8)
band = mk.material("HatBand", mk.srgb((0.85, 0.2, 0.15)), roughness=0.6)
x, y, z = HEAD[0], HEAD[1] + 0.06, HEAD[2] + 0.3
tilt = (-12, 0, 0)
parts = [
    mk.cylinder("Brim", 0.38, 0.03, (x, y, z), tilt, vertices=24, bevel=0.012, material=felt),
    mk.cylinder("Crown", 0.18, 0.24, (x, y + 0.02, z + 0.13), tilt, vertices=20,
                radius_top=0.15, bevel=0.04, material=felt),
    mk.cylinder("Band", 0.185, 0.05, (x, y + 0.01, z + 0.05), tilt, vertices=20, material=band),
]
for sx in (1, -1):  # the brim's curled sides
    parts.append(mk.sphere("Curl", 0.07, (x + sx * 0.34, y, z + 0.05), scale=(0.5, 1.6, 0.6),
                           material=felt, segments=10, rings=6))
finish("Hat", parts)
