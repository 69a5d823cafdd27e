# A fly swatter: a thin handle from the grip at the origin straight up, and a flat, holed
# plastic paddle at its top, facing the model's front.
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "props"))
from _props import finish, mk  # noqa: E402

mk.reset()
handle = mk.material("Handle", mk.srgb((0.95, 0.78, 0.2)), roughness=0.5)
paddle = mk.material("Paddle", mk.srgb((0.85, 0.15, 0.12)), roughness=0.45)
holes = mk.material("Holes", mk.srgb((0.35, 0.05, 0.05)), roughness=0.6)
parts = [
    mk.tube("Handle", [(0, 0, -0.03), (0, 0, 0.34)], [0.009, 0.007], sides=8, material=handle),
    mk.rounded_box("Paddle", (0.12, 0.008, 0.14), (0, 0, 0.41), (0, 0, 0), bevel=0.02,
                   segments=3),
]
mk.set_material(parts[1], paddle)
# The paddle's holes: a few dark dots on both faces.
for row in range(3):
    for col in range(3):
        x = (col - 1) * 0.035
        z = 0.37 + row * 0.04
        for y in (-0.0045, 0.0045):
            parts.append(mk.cylinder(f"Hole{row}{col}{y > 0}", 0.008, 0.002, (x, y, z),
                                     (90, 0, 0), vertices=8, material=holes))
finish("Swatter", parts, 0.5)
