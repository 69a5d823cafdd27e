# The blood machine: a white cabinet 0.55 m wide and 1.35 m tall with a glass drum of blood
# on top that turns while the machine works ("Drum", about its vertical axis), a card slot and
# a red drop on the front. Faces -Y (the game's +z); origin on the floor.
import math
import os
import sys

d = os.path.dirname(os.path.abspath(__file__))
while not os.path.isdir(os.path.join(d, "_lib")):
    d = os.path.dirname(d)
sys.path.insert(0, os.path.join(d, "_lib"))
import modelkit as mk  # noqa: E402

mk.reset()
white = mk.material("MachineBody", mk.srgb((0.9, 0.9, 0.93)), roughness=0.35)
trim = mk.material("MachineTrim", mk.srgb((0.75, 0.12, 0.16)), roughness=0.4)
dark = mk.material("MachineDark", mk.srgb((0.12, 0.12, 0.14)), roughness=0.5)
glass = mk.material("MachineGlass", mk.srgb((0.85, 0.9, 1.0)), roughness=0.05, alpha=0.35)
blood = mk.material("MachineBlood", mk.srgb((0.62, 0.03, 0.08)), roughness=0.2,
                    emission=mk.srgb((0.35, 0.0, 0.02)), emission_strength=1.0)
mk.join("Cabinet", [
    mk.rounded_box("Box", (0.55, 0.45, 0.95), (0, 0, 0.475), (0, 0, 0), bevel=0.03, material=white),
    mk.rounded_box("Band", (0.57, 0.47, 0.06), (0, 0, 0.9), (0, 0, 0), bevel=0.02, material=trim),
    mk.rounded_box("Slot", (0.3, 0.02, 0.05), (0, -0.23, 0.62), (0, 0, 0), bevel=0.008, material=dark),
    mk.rounded_box("Tray", (0.34, 0.08, 0.03), (0, -0.25, 0.35), (0, 0, 0), bevel=0.01, material=dark),
    mk.sphere("Drop", 0.06, (0, -0.23, 0.78), scale=(0.8, 0.3, 1.0), material=trim),
    mk.cylinder("Collar", 0.2, 0.05, (0, 0, 0.975), bevel=0.01, vertices=24, material=dark),
    mk.cylinder("Lid", 0.19, 0.05, (0, 0, 1.325), bevel=0.01, vertices=24, material=dark),
])
drum = mk.join("Drum", [
    mk.cylinder("Glass", 0.17, 0.3, (0, 0, 0), vertices=24, material=glass),
    mk.cylinder("Blood", 0.15, 0.18, (0, 0, -0.05), vertices=20, material=blood),
    mk.rounded_box("Paddle", (0.26, 0.02, 0.2), (0, 0, 0.0), (0, 0, 0), bevel=0.005, material=white),
])
drum.location = (0, 0, 1.15)
if mk.preview_path():
    mk.preview(mk.preview_path(), target=(0, 0, 0.7), distance=3.0, yaw=-30, pitch=12)
mk.export_glb(mk.out_path())
