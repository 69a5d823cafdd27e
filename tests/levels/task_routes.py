#!/usr/bin/env python3
"""Writes the bots of the task levels (tests/levels/11.txt ...) from their routes.

A route is the level's start (position, heading) and a list of legs through the house. Each leg
turns and tilts the camera with the look stick for an exact number of frames (the rig turns
180 deg/s and tilts 120 deg/s at full stick; scripts run 1/60 s frames), then flies straight
until an event of the run log (in reach of a pickable, inside a fill zone) or, between
rooms, for the frames the distance takes at the mosquito's 2.2 m/s. Change a level's layout,
change its route here and run

    python3 tests/levels/task_routes.py

The look stick moves the rig in fixed physics steps, so a turn can end a step early or late;
turns run at a quarter stick (0.9 degrees a step), and a turn that must be quick runs at full
stick and ends with a slow one.
"""
import math
import os

YAW_PER_FRAME = 3.0  # degrees a frame at full stick
PITCH_PER_FRAME = 2.0
SPEED = 2.2 / 60  # metres a frame
SLOW = 0.25
REACH = 0.19  # a pickable's reach sphere plus the mosquito's radius
ZONE = 0.24  # half a fill zone plus the mosquito's radius

PICK = ["wait 3", "tap Pickup", "wait 3"]
FILLED = ["wait-for fillzone filled 300"]


def wrap(d):
    d = (d + 180) % 360 - 180
    return 180.0 if d == -180 else d


def turn(dyaw, dpitch, stick=SLOW, settle=3):
    n = max(math.ceil(abs(dyaw) / (YAW_PER_FRAME * stick) - 1e-6),
            math.ceil(abs(dpitch) / (PITCH_PER_FRAME * stick) - 1e-6))
    if n == 0 or (abs(dyaw) < 0.2 and abs(dpitch) < 0.2):
        return []
    lines = [f"axis Look {dyaw / (YAW_PER_FRAME * n):.4f} {dpitch / (PITCH_PER_FRAME * n):.4f}",
             f"wait {n}"]
    return lines + (["axis Look 0 0", f"wait {settle}"] if settle else [])


def quick_turn(dyaw, dpitch):
    # All but the last 8 degrees at full stick, the rest slowly.
    fy = dyaw - math.copysign(8, dyaw) if abs(dyaw) > 12 else 0
    fp = dpitch - math.copysign(8, dpitch) if abs(dpitch) > 12 else 0
    return turn(fy, fp, 1.0, settle=0) + turn(dyaw - fy, dpitch - fp)


def fly(target, stop=0.0, until=None, then=(), quick=False):
    return ("fly", target, stop, until, list(then), quick)


def back(frames, then=()):
    return ("back", frames, list(then))


def script(start, yaw, legs):
    pos, pitch, out = list(start), 0.0, []
    for leg in legs:
        if leg[0] == "back":  # straight back along the view
            _, frames, then = leg
            r, q = math.radians(yaw), math.radians(pitch)
            u = [math.sin(r) * math.cos(q), math.sin(q), math.cos(r) * math.cos(q)]
            pos = [pos[i] - frames * SPEED * u[i] for i in range(3)]
            out += ["axis Move 0 -1", f"wait {frames}", "axis Move 0 0", "wait 3"] + then
            continue
        _, target, stop, until, then, quick = leg
        d3 = [target[i] - pos[i] for i in range(3)]
        flat = math.hypot(d3[0], d3[2])
        want_yaw = math.degrees(math.atan2(d3[0], d3[2]))
        want_pitch = math.degrees(math.atan2(d3[1], flat))
        out.append(f"# to {list(target)}: heading {want_yaw:.1f}, climb {want_pitch:.1f}")
        out += (quick_turn if quick else turn)(wrap(want_yaw - yaw), want_pitch - pitch)
        yaw, pitch = want_yaw, want_pitch
        dist = math.dist(pos, target)
        out.append("axis Move 0 1")
        if until:
            out.append(f"wait-for {until} {int(dist / SPEED) + 120}")
        else:
            out.append(f"wait {round((dist - stop) / SPEED)}")
        out += ["axis Move 0 0"] + then
        pos = [target[i] - stop * d3[i] / dist for i in range(3)]
    return out


ROUTES = {
    11: ("The earring into the plant pot, the beetle into the slipper.",
         (-3.0, 0.47, -1.9), -112.1, [
             fly((-4.6, 0.47, -2.55), REACH, "pickable in-reach", PICK),
             fly((-0.45, 0.47, -0.9), ZONE, "fillzone entered", FILLED),
             fly((-5.4, 0.47, -2.65), REACH, "pickable in-reach", PICK),
             fly((-3.1, 0.47, -2.05), ZONE, "fillzone entered", FILLED),
         ]),
    12: ("The cup off the counter; up and over the family coming to look; the beetle from the\n"
         "# table's far end into the soup.",
         (0.35, 0.95, -3.1), 173.4, [
             fly((0.5, 0.945, -4.4), REACH, "pickable in-reach", PICK),
             back(11, ["tap Pickup"]),  # into the drop zone in front of the counter
             fly((0.6, 1.3, -2.6), quick=True),
             fly((3.5, 1.95, -2.6)),
             fly((5.9, 0.82, -2.45), REACH, "pickable in-reach", PICK),
             fly((4.95, 0.95, -2.7), ZONE, "fillzone entered",
                 FILLED + ["wait-for cutscene started 300", "wait 60", "tap AnyButton"]),
         ]),
    13: ("Under the bathroom fan to the duck on the toilet lid, out through the hall and into\n"
         "# the child's room to the toy box.",
         (0.3, 0.5, 0.2), 0.0, [
             fly((0.3, 0.5, 3.9)),
             fly((-1.5, 0.45, 4.45), REACH, "pickable in-reach", PICK),
             fly((0.3, 0.5, 3.9)),
             fly((0.3, 0.5, 0.8)),
             fly((2.75, 0.5, 0.8)),
             fly((2.75, 0.5, 3.0)),
             fly((4.6, 0.5, 4.3), ZONE, "fillzone entered", FILLED),
         ]),
    14: ("The cup off the coffee table under the parents' noses, the TV remote while they come\n"
         "# to look (clear of the frog), and round the armchair to the plant pot.",
         (-3.2, 0.5, -2.3), -107.8, [
             fly((-4.6, 0.465, -2.75), REACH, "pickable in-reach", PICK),
             fly((-4.6, 0.5, -3.25), then=["wait 3", "tap Pickup", "wait 3"]),  # the drop zone
             fly((-4.95, 0.52, -4.58), REACH, "pickable in-reach", PICK),
             fly((-1.6, 0.55, -3.9)),
             fly((-0.45, 0.55, -0.9), ZONE, "fillzone entered", FILLED),
         ]),
    15: ("Up to the husband's nightstand for his glasses, short of the cup behind them; out\n"
         "# through the hall and low under the foot of the child's bed.",
         (-2.75, 0.55, 0.6), 0.0, [
             fly((-2.75, 0.55, 3.2)),
             fly((-3.05, 0.5, 4.55), REACH, "pickable in-reach", PICK),
             fly((-2.75, 0.55, 3.0)),
             fly((-2.75, 0.55, 0.8)),
             fly((2.75, 0.55, 0.8)),
             fly((2.75, 0.55, 2.6)),
             fly((5.6, 0.16, 3.25)),
             fly((6.4, 0.16, 3.25), ZONE, "fillzone entered", FILLED),
         ]),
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for index, (what, start, yaw, legs) in ROUTES.items():
        lines = [f"# Level {index}: {what}",
                 "# Written by tests/levels/task_routes.py from the level's route; change it there.",
                 "wait-for hub EOnLevelInitialized 600",
                 "wait 125"]  # the mosquito takes off 2 s after the level starts
        lines += script(start, yaw, legs)
        # The end scene plays for 6 s (unless the route skips it) before the level completes.
        lines += ["wait-for level completed 900", "wait-for panels shown 300"]
        with open(os.path.join(here, f"{index}.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
