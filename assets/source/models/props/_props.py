"""Shared start of the small hand-held props: finds modelkit, resets the scene, and exports
with an optional preview framed on the small object."""
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import modelkit as mk  # noqa: E402,F401


def finish(name, objects, height=0.1):
    """Joins the parts into one node called name and writes the .glb (and a still)."""
    mk.join(name, objects)
    if mk.preview_path():
        mk.preview(mk.preview_path(), target=(0, 0, height / 2), distance=height * 5, yaw=-35,
                   pitch=25)
    mk.export_glb(mk.out_path())
