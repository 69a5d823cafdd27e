#!/usr/bin/env python3
"""Writes the family: each member's animator controller (assets/data/anim/WHO.json) and
body template (assets/templates/humans/WHO.json) for WHO in Husband, Wife, Child.

The three models share one rig and one set of clips, but a clip drives bones by their path
below the model, which starts with the model's own armature name: so each member gets the same
controller and the same body on its own file. Run it after changing anything here (python3
assets/source/humans/make_humans.py) and commit the results with it.
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
TASKS = ["Sleeping", "ReadingNewspaper", "ReadingBook", "LookingInWardrobe", "Cooking",
         "SittingOnToilet", "TakingShowerStanding", "Cleaning", "ShowerInJacquize",
         "SleepingOnSide", "EatingSoup"]
FADE = 0.25


def controller(who):
    clip = lambda name: f"models/{who}.glb#{name}"  # noqa: E731
    locomotion = {"name": "Locomotion", "blendParameter": "xSpeed", "motions": [
        {"clip": clip("Idle"), "threshold": 0},
        {"clip": clip("Walk"), "threshold": 0.5},
        {"clip": clip("Run"), "threshold": 1}]}
    base = dict(locomotion, transitions=[
        {"to": "LookAround", "duration": FADE,
         "conditions": [{"parameter": "Looking", "mode": "If"}]}])
    look = {"name": "LookAround", "clip": clip("LookAround"), "transitions": [
        {"to": "Locomotion", "duration": FADE,
         "conditions": [{"parameter": "Looking", "mode": "IfNot"}]}]}
    # A task's clip plays while "TaskNo" holds its number; -1 (or another task) leaves it.
    tasks = [{"name": task, "clip": clip(task), "transitions": [
        {"to": "Locomotion", "duration": FADE,
         "conditions": [{"parameter": "TaskNo", "mode": "NotEquals", "threshold": number}]}]}
        for number, task in enumerate(TASKS)]
    to_tasks = [{"to": task, "duration": FADE,
                 "conditions": [{"parameter": "TaskNo", "mode": "Equals", "threshold": number}]}
                for number, task in enumerate(TASKS)]
    # The upper body follows the legs until a blow; the blow lands at the clip's "hit" mark.
    upper = [dict(locomotion), {
        "name": "Attack", "clip": clip("Attack"),
        "events": [{"mark": "hit", "function": "OnHitByHuman"}],
        "transitions": [{"to": "Locomotion", "hasExitTime": True, "exitTime": 0.95,
                         "duration": FADE}]}]
    return {
        "type": "AnimatorController",
        "parameters": [
            {"name": "xSpeed", "kind": "Float", "default": 0},
            {"name": "WeaponIndex", "kind": "Int", "default": 0},
            {"name": "TaskNo", "kind": "Int", "default": -1},
            {"name": "Attack", "kind": "Trigger"},
            {"name": "Looking", "kind": "Bool", "default": False}],
        "layers": [
            {"name": "Base", "defaultState": "Locomotion", "states": [base, look] + tasks,
             "anyStateTransitions": to_tasks},
            {"name": "UpperBody", "weight": 0, "defaultState": "Locomotion",
             "mask": [f"{who}/Hips/Spine"], "states": upper,
             "anyStateTransitions": [{"to": "Attack", "duration": 0.1,
                                      "conditions": [{"parameter": "Attack",
                                                      "mode": "Trigger"}]}]}]}



# Where the body is, in the human's own space at the model's rest pose (arms hanging, right
# hand at +x): the hands' wrists, the chest's front surface, the back bone, and the capsule.
BODIES = {
    "Husband": {"hand": (0.38, 0.9, 0.0), "front": (0, 1.3, 0.18), "back": (0, 1.29, -0.18),
                "height": 1.85, "radius": 0.25, "skin": [0.92, 0.7, 0.55]},
    "Wife": {"hand": (0.33, 0.83, 0.0), "front": (0, 1.18, 0.135), "back": (0, 1.18, -0.155),
             "height": 1.72, "radius": 0.23, "skin": [0.96, 0.78, 0.66]},
    "Child": {"hand": (0.24, 0.52, 0.0), "front": (0, 0.76, 0.115), "back": (0, 0.76, -0.12),
              "height": 1.2, "radius": 0.2, "skin": [0.97, 0.8, 0.66]},
}
BLOOD_PER_POINT = 60

# The mind each member gets: its tuning, and the eyes' height and reach. A blow reaches 1.5 m
# from the feet (the safe areas are out of it, docs/house.md); the chase stops 0.6 m short of
# the floor point below the mosquito, so the eyes keep it in the cone while the arm reaches it.
MINDS = {
    "Husband": {"difficulty": "Normal", "eyes": 1.65},
    "Wife": {"difficulty": "Alert", "eyes": 1.55},
    "Child": {"difficulty": "Calm", "eyes": 1.1},
}
ATTACK_RADIUS = 1.5
STOPPING_DISTANCE = 0.6


def bone(who, name):
    chain = {
        "Chest": "Hips/Spine/Chest",
        "Back": "Hips/Spine/Chest/Back",
        "Hand.R": "Hips/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R",
        "Hand.L": "Hips/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L",
    }[name]
    return f"{who}/Model/{who}/{chain}"


def prop(name, model, position, rotation):
    return {"name": name, "model": model, "active": False, "position": list(position),
            "rotation": list(rotation)}


def sucking_point(who, side, position, bone_name):
    path = f"{who}/{side}"
    marker = lambda name, scale, material, active: {  # noqa: E731
        "name": name, "active": active, "scale": scale,
        "components": [{"type": "MeshFilter", "primitive": "Sphere"},
                       {"type": "MeshRenderer", "materials": [material]}]}
    return {
        "name": side, "position": list(position),
        "components": [
            {"type": "BoneAttachment", "bone": bone(who, bone_name)},
            {"type": "SphereCollider", "radius": 0.12, "isTrigger": True},
            {"type": "BloodSuckingPoint", "HumanTransform": who,
             "bloodSuckingPointForDummyMosquito": path, "bloodSuckingPointForMainMosquito": path,
             "BloodAvailableInPoint": BLOOD_PER_POINT, "GlowingCircle": f"{path}/Glow",
             "Rash": f"{path}/Rash"},
            {"type": "BloodSuckingPointTrigger"}],
        "children": [marker("Glow", [0.09, 0.09, 0.02], "materials/PointGlow.json", True),
                     marker("Rash", [0.05, 0.05, 0.01], "materials/Rash.json", False)]}


def weapons(who):
    flame = {
        "name": "Flame", "active": False, "position": [0, 0.31, 0], "rotation": [-90, 0, 0],
        "components": [
            {"type": "ParticleSystem", "materials": ["materials/Flame.json"], "duration": 0.6,
             "looping": False, "startLifetime": 0.3, "startSpeed": 5, "startSize": 0.12,
             "startColor": [1, 0.6, 0.15, 0.9], "rateOverTime": 160, "shapeAngle": 7,
             "shapeRadius": 0.01, "gravityModifier": -0.2, "maxParticles": 200},
            {"type": "DelayDestory", "waitToDestroy": 1, "OnlyDeactivate": True}]}
    return {
        "name": "Weapons",
        "components": [{"type": "WeaponsContainer",
                        "Weapons": [f"{who}/RightHand/Weapons/Swatter",
                                    f"{who}/RightHand/Weapons/FireTorch"],
                        "SprayVFX": f"{who}/RightHand/Weapons/FireTorch/Flame"}],
        "children": [
            prop("Swatter", "models/weapons/Swatter.glb", (0, -0.07, 0.02), (120, 0, 0)),
            dict(prop("FireTorch", "models/weapons/FireTorch.glb", (0, -0.08, 0.03), (150, 0, 0)),
                 children=[flame])]}


def mind(who, body):
    """The state machine's parts of the body: the controller on the root, the eyes with their
    fan on the floor, and the relay that hands the attack clip's blow on to the controller."""
    m = MINDS[who]
    eyes = m["eyes"]
    voice = lambda line: f"data/voice/{who}_{line}.json"  # noqa: E731
    controller = {
        "type": "EnemyStateController", "aiType": who,
        "DifficultyAsset": f"data/humans/difficulty/{m['difficulty']}.json",
        "WeaponsContainer": f"{who}/RightHand/Weapons",
        "CurrentState": "data/humans/states/Patrol.json",
        "RemainState": "data/humans/states/Remain.json",
        "lineOfSight": f"{who}/Eyes", "AttackRadius": ATTACK_RADIUS,
        "FoundMosquito_VO": voice("FoundMosquito"), "LostMosquito_VO": voice("LostMosquito"),
        "AttackedMosquito_VO": voice("AttackedMosquito")}
    sight = {
        "name": "Eyes", "position": [0, eyes, 0.1],
        "components": [
            {"type": "MeshFilter"},
            {"type": "MeshRenderer", "materials": ["materials/ViewCone.json"]},
            {"type": "LineOfSight", "viewAngle": 90, "heightThreshold": 1.2,
             "meshResolution": 0.25, "meshDrop": eyes - 0.02, "targetMask": ["Animal"],
             "obstacleMask": ["Furniture", "Wall"], "enemyAi": who}]}
    body["components"].append(controller)
    for c in body["components"]:
        if c["type"] == "NavMeshAgent":
            c["stoppingDistance"] = STOPPING_DISTANCE
    for child in body["children"]:
        if child["name"] == "Model":
            child["components"].append({"type": "HumanEventHandler", "enemyAi": who})
    body["children"].append(sight)
    return body


def template(who):
    b = BODIES[who]
    hand = b["hand"]
    left = (-hand[0], hand[1], hand[2])
    return {
        "name": who, "layer": "Human",
        "components": [
            {"type": "CapsuleCollider", "radius": b["radius"], "height": b["height"],
             "center": [0, b["height"] / 2, 0]},
            {"type": "NavMeshAgent", "speed": 1.6, "angularSpeed": 360, "acceleration": 8,
             "stoppingDistance": 0.1, "radius": 0.3, "height": b["height"]},
            {"type": "Human", "bodyMaterial": f"models/{who}.glb#material/Skin",
             "defaultColor": b["skin"], "redColor": [1, 0.45, 0.4],
             "bloodSuckingPoints": [f"{who}/Front:BloodSuckingPoint",
                                    f"{who}/Back:BloodSuckingPoint"],
             "frontBloodSuckingPoints": [f"{who}/Front:BloodSuckingPoint"],
             "backBloodSuckingPoints": [f"{who}/Back:BloodSuckingPoint"]},
            {"type": "EnemyPropsHandler",
             "book": f"{who}/RightHand/Book", "newspaper": f"{who}/RightHand/Newspaper",
             "spoon": f"{who}/RightHand/Spoon", "Cloth": f"{who}/RightHand/Cloth",
             "ShowerHead": f"{who}/RightHand/ShowerHead", "JacquizeEffect": f"{who}/Bubbles",
             "BowlSpoon": f"{who}/LeftHand/BowlSpoon",
             "HasBook": True, "HasNewspaper": True, "HasSpoon": True, "HasCloth": True,
             "TakingShower": True, "TakingShowerInJacquize": True, "HasBowlSpoon": True}],
        "children": [
            {"name": "Model", "model": f"models/{who}.glb",
             "components": [{"type": "Animator", "controller": f"data/anim/{who}.json"}]},
            {"name": "RightHand", "position": list(hand),
             "components": [{"type": "BoneAttachment", "bone": bone(who, "Hand.R")}],
             "children": [
                 weapons(who),
                 prop("Spoon", "models/props/Spoon.glb", (0, -0.2, 0.02), (90, 0, 0)),
                 prop("Cloth", "models/props/Cloth.glb", (-0.02, -0.1, 0), (0, 0, 90)),
                 prop("ShowerHead", "models/props/ShowerHead.glb", (0, -0.08, 0), (150, 0, 0)),
                 prop("Book", "models/props/Book.glb", (-0.1, -0.1, 0.05), (0, 0, 80)),
                 prop("Newspaper", "models/props/Newspaper.glb", (-0.05, -0.1, 0.05),
                      (0, 0, 80))]},
            {"name": "LeftHand", "position": list(left),
             "components": [{"type": "BoneAttachment", "bone": bone(who, "Hand.L")}],
             "children": [prop("BowlSpoon", "models/props/SoupBowl.glb", (0, -0.1, 0.03),
                               (0, 0, 0))]},
            {"name": "Bubbles", "active": False, "position": [0, 0.45, 1.12],
             "rotation": [-90, 0, 0],
             "components": [{"type": "ParticleSystem", "materials": ["materials/Bubbles.json"],
                             "looping": True, "startLifetime": 1.6, "startSpeed": 0.25,
                             "startSize": 0.06, "startColor": [0.9, 0.97, 1, 0.7],
                             "rateOverTime": 14, "shapeAngle": 40, "shapeRadius": 0.5,
                             "maxParticles": 60}]},
            sucking_point(who, "Front", b["front"], "Chest"),
            sucking_point(who, "Back", b["back"], "Back")]}


def write(path, comment, data):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(f"// {comment}\n// Made by assets/source/humans/make_humans.py: change it there.\n")
        json.dump(data, f, indent=1)
        f.write("\n")
    print("wrote", path)


VOICE_LINES = ("FoundMosquito", "LostMosquito", "AttackedMosquito")

for who in ("Husband", "Wife", "Child"):
    for line in VOICE_LINES:
        write(f"assets/data/voice/{who}_{line}.json", f"The {who.lower()}'s {line} voice line.",
              {"type": "AudioClip", "file": f"sound/voice/{who}_{line}.wav"})
    write(f"assets/data/anim/{who}.json", f"The {who.lower()}'s animator.", controller(who))
    write(f"assets/templates/humans/{who}.json",
          f"The {who.lower()}'s body: model, animator, props and weapons in the hands, and the "
          "front and back sucking points on the chest and back bones; its mind: the state "
          "controller, the eyes and the blow's relay.", mind(who, template(who)))
