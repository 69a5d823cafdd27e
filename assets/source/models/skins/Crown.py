# A little gold crown on the mosquito's head: a band with five points, each tipped with a
# ball, and a red gem at the front.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _skins import HEAD, finish, mk  # noqa: E402

mk.reset()
gold = mk.material("CrownGold", mk.srgb((1.0, 0.78, 0.2)), roughness=0.25, metallic=0.6)
gem = mk.material("CrownGem", mk.srgb((0.85, 0.08, 0.2)), roughness=0.1,
                  emission=mk.srgb((0.4, 0.02, 0.05)))
x, y, z = HEAD[0], HEAD[1] + 0.03, HEAD[2] + 0.23
parts = [mk.cylinder("Band", 0.14, 0.07, (x, y, z), (-8, 0, 0), vertices=20, radius_top=0.15,
                     bevel=0.01, material=gold)]
for i in range(5):
    a = 2 * math.pi * i / 5
    px, py = x + 0.12 * math.sin(a), y - 0.12 * math.cos(a)
    parts.append(mk.cylinder("Point", 0.04, 0.1, (px, py, z + 0.08), (0, 0, 0), vertices=8,
                             radius_top=0.005, material=gold))
    parts.append(mk.sphere("Tip", 0.02, (px, py, z + 0.135), material=gold, segments=8, rings=4))
parts.append(mk.sphere("Gem", 0.035, (x, y - 0.15, z), scale=(1, 0.6, 1), material=gem,
                       segments=10, rings=6))
finish("Crown", parts)
