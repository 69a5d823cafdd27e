# A soup bowl full of tomato soup with a spoon resting in it.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _props import finish, mk  # noqa: E402

mk.reset()
china = mk.material("China", (0.96, 0.95, 0.9), roughness=0.3)
soup = mk.material("Soup", (0.85, 0.33, 0.18), roughness=0.4)
steel = mk.material("Steel", (0.75, 0.77, 0.8), roughness=0.25, metallic=0.7)
finish("SoupBowl", [
    mk.cylinder("Bowl", 0.05, 0.06, (0, 0, 0.03), radius_top=0.075, bevel=0.01, material=china),
    mk.cylinder("Soup", 0.068, 0.004, (0, 0, 0.052), material=soup),
    mk.tube("SpoonHandle", [(0.02, 0.0, 0.055), (0.11, 0.05, 0.095)], [0.004, 0.004], sides=6,
            material=steel),
    mk.sphere("SpoonBowl", 0.016, (0.01, -0.006, 0.054), scale=(1.3, 1.0, 0.35),
              material=steel),
], 0.1)
