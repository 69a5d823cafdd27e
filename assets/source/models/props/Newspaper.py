# A folded newspaper: two sheets with a slight bend and grey columns of print.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _props import finish, mk  # noqa: E402

mk.reset()
paper = mk.material("Paper", (0.93, 0.92, 0.88))
ink = mk.material("Print", (0.45, 0.45, 0.47))
parts = [mk.rounded_box("SheetLeft", (0.2, 0.3, 0.004), (-0.1, 0, 0.012), rotation=(0, 8, 0),
                        bevel=0.001, material=paper),
         mk.rounded_box("SheetRight", (0.2, 0.3, 0.004), (0.1, 0, 0.012), rotation=(0, -8, 0),
                        bevel=0.001, material=paper)]
for side in (-1, 1):
    for i in range(3):
        x = side * (0.04 + i * 0.055)
        parts.append(mk.rounded_box(f"Column{side}{i}", (0.04, 0.24, 0.001),
                                    (x, 0, 0.0145),
                                    rotation=(0, -side * 8, 0), bevel=0, material=ink))
parts.append(mk.rounded_box("Headline", (0.17, 0.03, 0.001), (0.1, 0.12, 0.0146),
                            rotation=(0, -8, 0), bevel=0, material=ink))
finish("Newspaper", parts, 0.05)
