"""Shared start of the mosquito's skin objects (hats, glasses, stripes). Each is drawn in the
mosquito model's own space, in centimetres as Mosquito.py draws it, so placed on the model's
origin it sits where it belongs; the game hangs it on the bone it follows (Head, Abdomen)."""
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import modelkit as mk  # noqa: E402,F401
from mathutils import Matrix  # noqa: E402

CM = 0.01
HEAD = (0.0, -0.42, 1.05)  # the head ball's centre (cm), as in Mosquito.py


def finish(name, objects):
    """Scales the parts to metres, joins them into one node called name and writes the .glb
    (and a still framed on the mosquito's head)."""
    for o in objects:
        mk.apply_transform(o)
        o.data.transform(Matrix.Scale(CM, 4))
    mk.join(name, objects)
    if mk.preview_path():
        mk.preview(mk.preview_path(), target=(0, -0.004, 0.011), distance=0.04, yaw=-35,
                   pitch=20)
    mk.export_glb(mk.out_path())
