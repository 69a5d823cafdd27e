# A wooden cooking spoon: a long handle and an oval bowl.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _props import finish, mk  # noqa: E402

mk.reset()
wood = mk.material("Wood", (0.78, 0.58, 0.36), roughness=0.75)
finish("Spoon", [
    mk.tube("Handle", [(0, 0.0, 0.01), (0, 0.22, 0.014)], [0.007, 0.006], sides=8,
            material=wood),
    mk.sphere("Bowl", 0.025, (0, -0.02, 0.01), scale=(1.0, 1.5, 0.35), material=wood),
], 0.05)
