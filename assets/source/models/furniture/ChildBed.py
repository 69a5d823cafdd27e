# ChildBed for the house, built from its parts in house_layout.py.
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import _furniture  # noqa: E402

_furniture.build("ChildBed")
