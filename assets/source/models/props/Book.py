# A hardback book, closed, lying on its back cover (the humans hold it to read).
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _props import finish, mk  # noqa: E402

mk.reset()
cover = mk.material("Cover", (0.75, 0.22, 0.2), roughness=0.6)
pages = mk.material("Pages", (0.97, 0.94, 0.86))
finish("Book", [
    mk.rounded_box("Cover", (0.16, 0.23, 0.032), (0, 0, 0.016), bevel=0.004, material=cover),
    mk.rounded_box("Pages", (0.15, 0.22, 0.026), (0.006, 0, 0.016), bevel=0.002,
                   material=pages),
], 0.04)
