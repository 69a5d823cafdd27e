# A kitchen blow torch: a red gas canister held at the origin, a brass valve with a knob and a
# black nozzle pointing up, where the flame comes out (0.3 m above the grip).
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "props"))
from _props import finish, mk  # noqa: E402

mk.reset()
canister = mk.material("Canister", mk.srgb((0.8, 0.12, 0.1)), roughness=0.35, metallic=0.3)
brass = mk.material("Brass", mk.srgb((0.85, 0.65, 0.25)), roughness=0.3, metallic=0.8)
nozzle = mk.material("Nozzle", mk.srgb((0.08, 0.08, 0.09)), roughness=0.5)
finish("FireTorch", [
    mk.cylinder("Canister", 0.035, 0.2, (0, 0, 0.02), (0, 0, 0), vertices=16, bevel=0.01,
                material=canister),
    mk.cylinder("Valve", 0.02, 0.05, (0, 0, 0.145), (0, 0, 0), vertices=12, material=brass),
    mk.sphere("Knob", 0.015, (0.025, 0, 0.15), material=brass),
    mk.tube("Nozzle", [(0, 0, 0.17), (0, 0, 0.3)], [0.008, 0.011], sides=10,
            material=nozzle),
], 0.35)
