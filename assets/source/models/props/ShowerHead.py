# A hand shower: a chrome handle and a round head with darker nozzles.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _props import finish, mk  # noqa: E402

mk.reset()
chrome = mk.material("Chrome", (0.78, 0.8, 0.83), roughness=0.2, metallic=0.8)
nozzle = mk.material("Nozzles", (0.3, 0.32, 0.35), roughness=0.4)
finish("ShowerHead", [
    mk.tube("Handle", [(0, 0, 0.0), (0, 0, 0.18)], [0.014, 0.016], sides=12, material=chrome),
    mk.cylinder("Head", 0.045, 0.025, (0, -0.015, 0.2), rotation=(70, 0, 0), bevel=0.006,
                material=chrome),
    mk.cylinder("Face", 0.035, 0.004, (0, -0.027, 0.196), rotation=(70, 0, 0),
                material=nozzle),
], 0.25)
