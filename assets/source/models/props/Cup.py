# A mug that the mosquito can knock off a table: a rounded body, a handle, a little tea.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _props import finish, mk  # noqa: E402

mk.reset()
glaze = mk.material("Glaze", (0.36, 0.62, 0.85), roughness=0.3)
tea = mk.material("Tea", (0.55, 0.33, 0.16), roughness=0.2)
finish("Cup", [
    mk.cylinder("Body", 0.04, 0.09, (0, 0, 0.045), radius_top=0.043, bevel=0.008,
                material=glaze),
    mk.cylinder("Tea", 0.037, 0.004, (0, 0, 0.082), material=tea),
    mk.torus("Handle", 0.026, 0.007, (0.048, 0, 0.047), rotation=(90, 0, 0), material=glaze),
], 0.1)
