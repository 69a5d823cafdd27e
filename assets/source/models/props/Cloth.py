# A cleaning cloth, a soft square with a gentle wave, in a bright cleaning yellow.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from _props import finish, mk  # noqa: E402

mk.reset()
yellow = mk.material("Cloth", (0.98, 0.82, 0.25), roughness=0.9)
n, size = 8, 0.24
verts = [((i / n - 0.5) * size, (j / n - 0.5) * size,
          0.006 + 0.006 * math.sin(i * 1.3) * math.cos(j * 0.9)) for j in range(n + 1)
         for i in range(n + 1)]
faces = [(j * (n + 1) + i, j * (n + 1) + i + 1, (j + 1) * (n + 1) + i + 1, (j + 1) * (n + 1) + i)
         for j in range(n) for i in range(n)]
cloth = mk.mesh_from_data("Cloth", verts, faces, material=yellow, smooth=True)
solid = cloth.modifiers.new("Thickness", 'SOLIDIFY')
solid.thickness = 0.004
finish("Cloth", [cloth], 0.04)
