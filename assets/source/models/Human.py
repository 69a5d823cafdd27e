# The base human: the rig, body and clips the family shares, in neutral clothes.
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import human  # noqa: E402

human.build("Human")
