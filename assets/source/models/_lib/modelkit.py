"""Shared helpers for the Blender model scripts (Blender 3.4, run headless).

A model script starts with:

    import os, sys
    d = os.path.dirname(os.path.abspath(__file__))
    while not os.path.isdir(os.path.join(d, "_lib")):
        d = os.path.dirname(d)
    sys.path.insert(0, os.path.join(d, "_lib"))
    import modelkit as mk

and ends with mk.export_glb(mk.out_path()).

Axes are Blender's: Z up, the model faces -Y, its left side (".L") is +X.
The glTF exporter turns this into glTF's Y up, facing +Z.
Lengths are metres. docs/assets.md lists every function with an example.
"""

import math
import os
import sys

import bmesh
import bpy
from mathutils import Euler, Matrix, Quaternion, Vector


# ---------------------------------------------------------------- scene

def out_path(default=None):
    """The path given after `-- --out` on Blender's command line."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if "--out" in argv and argv.index("--out") + 1 < len(argv):
        return os.path.abspath(argv[argv.index("--out") + 1])
    if default is None:
        raise SystemExit("modelkit: no --out PATH given after --")
    return os.path.abspath(default)


def preview_path():
    """The path given after `-- --preview`, or None: scripts render a still there."""
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    if "--preview" in argv and argv.index("--preview") + 1 < len(argv):
        return os.path.abspath(argv[argv.index("--preview") + 1])
    return None


def reset(fps=30):
    """Empties the scene and every data block; sets the frame rate used for actions."""
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = fps
    scene.render.fps_base = 1.0
    scene.unit_settings.system = 'METRIC'
    scene.frame_start = 0
    return scene


def _link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


def _activate(obj, *others):
    for o in bpy.context.view_layer.objects:
        o.select_set(False)
    for o in others:
        o.select_set(True)
    obj.select_set(True)
    bpy.context.view_layer.objects.active = obj


# ---------------------------------------------------------------- materials

def srgb(c):
    """A colour as picked on screen (sRGB 0..1) in the linear values glTF and Blender store."""
    return tuple(x / 12.92 if x <= 0.04045 else ((x + 0.055) / 1.055) ** 2.4 for x in c)


def material(name, color, roughness=0.7, metallic=0.0, emission=None,
             emission_strength=1.0, alpha=1.0, double_sided=False):
    """A Principled material with a base colour in linear values (as glTF stores them);
    wrap a colour picked on screen in srgb(...).

    emission: an RGB glow colour (exported as emissiveFactor). alpha < 1 makes
    it translucent (glTF alphaMode BLEND). Reuses a material of the same name.
    """
    mat = bpy.data.materials.get(name)
    if mat is not None:
        return mat
    mat = bpy.data.materials.new(name)
    mat.use_nodes = True
    bsdf = mat.node_tree.nodes["Principled BSDF"]
    rgba = (color[0], color[1], color[2], 1.0)
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Roughness"].default_value = roughness
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Specular"].default_value = 0.3
    if emission is not None:
        bsdf.inputs["Emission"].default_value = (emission[0], emission[1], emission[2], 1.0)
        bsdf.inputs["Emission Strength"].default_value = emission_strength
    if alpha < 1.0:
        bsdf.inputs["Alpha"].default_value = alpha
        mat.blend_method = 'BLEND'
        mat.shadow_method = 'HASHED'
        mat.show_transparent_back = True
    mat.use_backface_culling = not double_sided
    mat.diffuse_color = (color[0], color[1], color[2], alpha)
    mat.roughness = roughness
    return mat


def set_material(obj, mat):
    """Gives every face of obj the one material mat."""
    obj.data.materials.clear()
    obj.data.materials.append(mat)
    for p in obj.data.polygons:
        p.material_index = 0
    return obj


def paint_faces(obj, pick):
    """Per-face materials: pick(face_centre_world, face_normal_world) returns a material."""
    mats = {}
    obj.data.materials.clear()
    mw = obj.matrix_world
    indices = []
    for p in obj.data.polygons:
        m = pick(mw @ p.center, (mw.to_3x3() @ p.normal).normalized())
        if m.name not in mats:
            mats[m.name] = len(mats)
            obj.data.materials.append(m)
        indices.append(mats[m.name])
    for p, i in zip(obj.data.polygons, indices):
        p.material_index = i
    return obj


# ---------------------------------------------------------------- shapes

def _object_from_bmesh(name, bm, location=(0, 0, 0), rotation=(0, 0, 0), smooth=True):
    mesh = bpy.data.meshes.new(name)
    bm.to_mesh(mesh)
    bm.free()
    obj = _link(bpy.data.objects.new(name, mesh))
    obj.location = location
    obj.rotation_euler = [math.radians(a) for a in rotation]
    for p in mesh.polygons:
        p.use_smooth = smooth
    return obj


def _evaluated_copy(obj, name):
    """Replaces obj by a new object whose mesh has all its modifiers applied."""
    dg = bpy.context.evaluated_depsgraph_get()
    mesh = bpy.data.meshes.new_from_object(obj.evaluated_get(dg))
    mesh.name = name
    new = _link(bpy.data.objects.new(name, mesh))
    new.matrix_world = obj.matrix_world.copy()
    bpy.data.objects.remove(obj)
    new.name = name
    return new


def skin_body(name, verts, edges, radii, material=None, subdivisions=1,
              root=0, branch_smoothing=0.0, smooth=True):
    """A rounded body grown by Blender's skin modifier over a vertex skeleton.

    verts: list of (x, y, z); edges: pairs of indices; radii: per vertex a
    number or (rx, ry) (x across, y front-to-back in the vertex's frame).
    The modifier and a subdivision surface are applied: the result is a plain mesh.
    """
    mesh = bpy.data.meshes.new(name + "_skel")
    mesh.from_pydata([tuple(v) for v in verts], [tuple(e) for e in edges], [])
    obj = _link(bpy.data.objects.new(name, mesh))
    skin = obj.modifiers.new("Skin", 'SKIN')
    skin.branch_smoothing = branch_smoothing
    skin.use_smooth_shade = smooth
    for i, r in enumerate(radii):
        sv = mesh.skin_vertices[0].data[i]
        sv.radius = (r, r) if isinstance(r, (int, float)) else tuple(r)
        sv.use_root = (i == root)
    if subdivisions > 0:
        sub = obj.modifiers.new("Subdivision", 'SUBSURF')
        sub.levels = subdivisions
        sub.render_levels = subdivisions
    obj = _evaluated_copy(obj, name)
    bpy.data.meshes.remove(mesh)
    for p in obj.data.polygons:
        p.use_smooth = smooth
    if material is not None:
        set_material(obj, material)
    return obj


def tube(name, points, radii, sides=6, material=None, caps=True):
    """A thin tube along a polyline (legs, antennae, rails), one ring of `sides` per point.

    Cheaper than skin_body for long thin shapes (the skin modifier rings them densely).
    radii: one per point (or one number). Ends are closed with a rounded tip.
    """
    pts = [Vector(p) for p in points]
    if isinstance(radii, (int, float)):
        radii = [radii] * len(pts)
    bm = bmesh.new()
    rings = []
    up = Vector((0, 0, 1))
    for i, p in enumerate(pts):
        a = pts[max(i - 1, 0)]
        b = pts[min(i + 1, len(pts) - 1)]
        t = (b - a).normalized()
        side = t.cross(up)
        if side.length < 1e-4:
            side = t.cross(Vector((1, 0, 0)))
        side.normalize()
        n = side.cross(t).normalized()
        ring = []
        for k in range(sides):
            ang = 2 * math.pi * k / sides
            ring.append(bm.verts.new(p + (side * math.cos(ang) + n * math.sin(ang)) * radii[i]))
        rings.append(ring)
    for r0, r1 in zip(rings, rings[1:]):
        for k in range(sides):
            bm.faces.new((r0[k], r0[(k + 1) % sides], r1[(k + 1) % sides], r1[k]))
    if caps:
        for ring, p, q, r in ((rings[0], pts[0], pts[1], radii[0]),
                              (rings[-1], pts[-1], pts[-2], radii[-1])):
            tip = bm.verts.new(p + (p - q).normalized() * r * 0.8)
            for k in range(sides):
                f = (ring[k], ring[(k + 1) % sides], tip)
                bm.faces.new(f if ring is rings[-1] else tuple(reversed(f)))
    bmesh.ops.recalc_face_normals(bm, faces=bm.faces)
    obj = _object_from_bmesh(name, bm)
    if material is not None:
        set_material(obj, material)
    return obj


def rounded_box(name, size, location=(0, 0, 0), rotation=(0, 0, 0), bevel=0.02,
                segments=2, material=None):
    """A box of size (x, y, z) centred on location, its edges bevelled by `bevel` metres."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    bmesh.ops.scale(bm, vec=Vector(size), verts=bm.verts)
    b = min(bevel, min(size) * 0.49)
    if b > 0:
        bmesh.ops.bevel(bm, geom=list(bm.verts) + list(bm.edges), offset=b,
                        segments=segments, affect='EDGES', profile=0.5)
    obj = _object_from_bmesh(name, bm, location, rotation, smooth=True)
    _auto_smooth(obj)
    if material is not None:
        set_material(obj, material)
    return obj


def _auto_smooth(obj, angle=50):
    obj.data.use_auto_smooth = True
    obj.data.auto_smooth_angle = math.radians(angle)


def sphere(name, radius, location=(0, 0, 0), scale=(1, 1, 1), rotation=(0, 0, 0),
           segments=16, rings=8, material=None):
    """A UV sphere (an ellipsoid with scale) centred on location."""
    bm = bmesh.new()
    bmesh.ops.create_uvsphere(bm, u_segments=segments, v_segments=rings, radius=radius)
    bmesh.ops.scale(bm, vec=Vector(scale), verts=bm.verts)
    obj = _object_from_bmesh(name, bm, location, rotation)
    if material is not None:
        set_material(obj, material)
    return obj


def cylinder(name, radius, depth, location=(0, 0, 0), rotation=(0, 0, 0), vertices=16,
             radius_top=None, bevel=0.0, material=None):
    """A cylinder (a cone when radius_top differs) along Z, centred on location."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=vertices,
                          radius1=radius, radius2=radius if radius_top is None else radius_top,
                          depth=depth)
    if bevel > 0:
        rims = [e for e in bm.edges if not e.is_manifold or
                abs(e.verts[0].co.z - e.verts[1].co.z) < 1e-6]
        bmesh.ops.bevel(bm, geom=rims, offset=bevel, segments=2, affect='EDGES', profile=0.5)
    obj = _object_from_bmesh(name, bm, location, rotation)
    _auto_smooth(obj, 40)
    if material is not None:
        set_material(obj, material)
    return obj


def capsule(name, start, end, radius, material=None, segments=12):
    """A capsule between two points (a skin body of two vertices, rounded)."""
    return skin_body(name, [start, end], [(0, 1)], [radius, radius], material=material,
                     subdivisions=2)


def torus(name, major, minor, location=(0, 0, 0), rotation=(0, 0, 0), segments=24,
          ring=8, material=None):
    """A ring in the XY plane."""
    bm = bmesh.new()
    verts = []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        for j in range(ring):
            b = 2 * math.pi * j / ring
            r = major + minor * math.cos(b)
            verts.append(bm.verts.new((r * math.cos(a), r * math.sin(a), minor * math.sin(b))))
    for i in range(segments):
        for j in range(ring):
            a = verts[i * ring + j]
            b = verts[((i + 1) % segments) * ring + j]
            c = verts[((i + 1) % segments) * ring + (j + 1) % ring]
            d = verts[i * ring + (j + 1) % ring]
            bm.faces.new((a, b, c, d))
    obj = _object_from_bmesh(name, bm, location, rotation)
    if material is not None:
        set_material(obj, material)
    return obj


def mesh_from_data(name, verts, faces, material=None, smooth=False, location=(0, 0, 0)):
    """A mesh from raw vertices and faces (for flat pieces such as wings)."""
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata([tuple(v) for v in verts], [], [tuple(f) for f in faces])
    obj = _link(bpy.data.objects.new(name, mesh))
    obj.location = location
    for p in mesh.polygons:
        p.use_smooth = smooth
    if material is not None:
        set_material(obj, material)
    return obj


def apply_transform(obj):
    """Bakes the object's location, rotation and scale into its vertices."""
    bpy.context.view_layer.update()  # matrix_world lags behind a fresh location
    obj.data.transform(obj.matrix_world)
    obj.matrix_world = Matrix.Identity(4)
    return obj


def join(name, objects):
    """Joins objects into one mesh object called name (materials and vertex groups kept)."""
    objects = [o for o in objects if o is not None]
    _activate(objects[0], *objects[1:])
    if len(objects) > 1:
        bpy.ops.object.join()
    obj = bpy.context.view_layer.objects.active
    obj.name = name
    obj.data.name = name
    return obj


def mirror_x(obj, name):
    """A copy of obj mirrored across X (left side to right side)."""
    new = obj.copy()
    new.data = obj.data.copy()
    new.name = name
    _link(new)
    apply_transform(new)
    new.data.transform(Matrix.Scale(-1, 4, (1, 0, 0)))
    new.data.flip_normals()
    for vg in new.vertex_groups:
        if vg.name.endswith(".L"):
            vg.name = vg.name[:-2] + ".R__"
        elif vg.name.endswith(".R"):
            vg.name = vg.name[:-2] + ".L"
    for vg in new.vertex_groups:
        if vg.name.endswith(".R__"):
            vg.name = vg.name[:-4] + ".R"
    return new


# ---------------------------------------------------------------- armature

def armature(name, bones):
    """An armature object from a list of bones.

    bones: dicts with name, head, tail (armature space), optional parent,
    connect (False), deform (True), roll (degrees, 0). Returns the object.
    """
    data = bpy.data.armatures.new(name)
    arm = _link(bpy.data.objects.new(name, data))
    _activate(arm)
    bpy.ops.object.mode_set(mode='EDIT')
    made = {}
    for b in bones:
        eb = data.edit_bones.new(b["name"])
        eb.head = Vector(b["head"])
        eb.tail = Vector(b["tail"])
        eb.roll = math.radians(b.get("roll", 0.0))
        eb.use_deform = b.get("deform", True)
        if b.get("parent"):
            eb.parent = made[b["parent"]]
            eb.use_connect = b.get("connect", False)
        made[b["name"]] = eb
    bpy.ops.object.mode_set(mode='OBJECT')
    for pb in arm.pose.bones:
        pb.rotation_mode = 'QUATERNION'
    return arm


def bind_auto(mesh_obj, arm):
    """Parents a mesh to the armature with automatic (heat) weights.

    Vertices the heat solver leaves without any weight get the nearest deform bone.
    """
    _activate(arm, mesh_obj)
    bpy.ops.object.parent_set(type='ARMATURE_AUTO')
    _fill_unweighted(mesh_obj, arm)
    return mesh_obj


def _deform_bones(arm):
    return [b for b in arm.data.bones if b.use_deform]


def _nearest_bone(arm, p):
    best, bd = None, None
    for b in _deform_bones(arm):
        h, t = b.head_local, b.tail_local
        ab = t - h
        f = max(0.0, min(1.0, (p - h).dot(ab) / max(ab.length_squared, 1e-12)))
        d = (h + ab * f - p).length
        if bd is None or d < bd:
            best, bd = b.name, d
    return best


def _fill_unweighted(mesh_obj, arm):
    inv = arm.matrix_world.inverted() @ mesh_obj.matrix_world
    names = {g.index: g.name for g in mesh_obj.vertex_groups}
    deform = {b.name for b in _deform_bones(arm)}
    for v in mesh_obj.data.vertices:
        if any(g.weight > 1e-4 and names.get(g.group) in deform for g in v.groups):
            continue
        bone = _nearest_bone(arm, inv @ v.co)
        vg = mesh_obj.vertex_groups.get(bone) or mesh_obj.vertex_groups.new(name=bone)
        vg.add([v.index], 1.0, 'REPLACE')


def weight_rigid(obj, bone):
    """Gives every vertex of obj the full weight of one bone (for hard parts: eyes, shoes)."""
    vg = obj.vertex_groups.get(bone) or obj.vertex_groups.new(name=bone)
    vg.add([v.index for v in obj.data.vertices], 1.0, 'REPLACE')
    return obj


def weight_nearest(obj, arm, bones=None, blend=0.0):
    """Weights each vertex to its nearest deform bone (or of `bones`).

    blend > 0 (metres) shares weight with the second-nearest bone within that distance.
    """
    pool = [b for b in _deform_bones(arm) if bones is None or b.name in bones]
    inv = arm.matrix_world.inverted() @ obj.matrix_world
    for v in obj.data.vertices:
        p = inv @ v.co
        ds = []
        for b in pool:
            h, t = b.head_local, b.tail_local
            ab = t - h
            f = max(0.0, min(1.0, (p - h).dot(ab) / max(ab.length_squared, 1e-12)))
            ds.append(((h + ab * f - p).length, b.name))
        ds.sort()
        picks = [(1.0, ds[0][1])]
        if blend > 0 and len(ds) > 1 and ds[1][0] - ds[0][0] < blend:
            w2 = 0.5 * (1.0 - (ds[1][0] - ds[0][0]) / blend)
            picks = [(1.0 - w2, ds[0][1]), (w2, ds[1][1])]
        for w, name in picks:
            vg = obj.vertex_groups.get(name) or obj.vertex_groups.new(name=name)
            vg.add([v.index], w, 'REPLACE')
    return obj


def attach_skinned(body, arm, parts):
    """Joins rigidly weighted parts into the skinned body and keeps it bound to arm.

    parts: list of (object, bone name); each part's vertices follow that bone only.
    """
    objs = [weight_rigid(o, b) for o, b in parts]
    name = body.name
    body = join(name, [body] + objs)
    if body.parent is not arm:
        body.parent = arm
    if not any(m.type == 'ARMATURE' for m in body.modifiers):
        body.modifiers.new("Armature", 'ARMATURE').object = arm
    return body


def bind_weighted(obj, arm):
    """Binds a mesh whose vertex groups are already set (no automatic weights)."""
    obj.parent = arm
    obj.matrix_parent_inverse = arm.matrix_world.inverted()
    obj.modifiers.new("Armature", 'ARMATURE').object = arm
    return obj


def limit_weights(obj, count=4):
    """Keeps at most `count` bone weights per vertex and normalises them (glTF takes 4)."""
    names = {g.index: g.name for g in obj.vertex_groups}
    for v in obj.data.vertices:
        ws = sorted(((g.weight, g.group) for g in v.groups if g.weight > 1e-4), reverse=True)
        keep = ws[:count]
        total = sum(w for w, _ in keep) or 1.0
        for w, gi in ws[count:]:
            obj.vertex_groups[names[gi]].remove([v.index])
        for w, gi in keep:
            obj.vertex_groups[names[gi]].add([v.index], w / total, 'REPLACE')


# ---------------------------------------------------------------- actions

def _rest_rotation(arm, bone):
    return arm.data.bones[bone].matrix_local.to_quaternion()


def local_rotation(arm, bone, euler_deg, order='XYZ'):
    """A pose-bone quaternion for a rotation given in armature axes (degrees).

    (x, y, z) turn about the armature's X (pitch: +x tips an upright bone forward,
    towards -Y), Y (roll: +y tips it towards +X, the model's left) and Z (yaw: +z
    turns the front towards the left), as seen with the parent at rest.
    """
    q = Euler([math.radians(a) for a in euler_deg], order).to_quaternion()
    r = _rest_rotation(arm, bone)
    return r.inverted() @ q @ r


def local_offset(arm, bone, offset):
    """A pose-bone location for an offset given in armature axes (metres)."""
    r = _rest_rotation(arm, bone)
    return r.inverted() @ Vector(offset)


def _split(value):
    if isinstance(value, dict):
        return value.get("r"), value.get("t"), value.get("s")
    return value, None, None


def pose_points(arm, pose):
    """Armature-space (head, tail) of every bone for a pose, by forward kinematics."""
    mats = {}
    out = {}
    for b in arm.data.bones:  # parents come before their children
        r, t, s = _split(pose.get(b.name, (0, 0, 0)))
        local = Matrix.Translation(local_offset(arm, b.name, t or (0, 0, 0))) @ \
            local_rotation(arm, b.name, r or (0, 0, 0)).to_matrix().to_4x4()
        if s is not None:
            sc = (s, s, s) if isinstance(s, (int, float)) else s
            local = local @ Matrix.Diagonal((sc[0], sc[1], sc[2], 1.0))
        if b.parent is None:
            m = b.matrix_local @ local
        else:
            m = mats[b.parent.name] @ (b.parent.matrix_local.inverted() @ b.matrix_local) @ local
        mats[b.name] = m
        out[b.name] = (m.translation.copy(), m @ Vector((0, b.length, 0)))
    return out


def grounded(arm, pose, contacts, root, lift_only=False):
    """The pose with its root moved up or down so the lowest contact touches the floor.

    contacts: {bone: (head_height, tail_height)}: how far above the floor the bone's head
    and tail sit when it rests on the floor (a foot: ankle height, toe height).
    lift_only: only raise the pose out of the floor, never pull it down to it.
    """
    pts = pose_points(arm, pose)
    low = min(min(pts[b][0].z - hh, pts[b][1].z - th) for b, (hh, th) in contacts.items())
    if lift_only:
        low = min(low, 0.0)
    r, t, s = _split(pose.get(root, (0, 0, 0)))
    t = tuple(t or (0, 0, 0))
    out = dict(pose)
    out[root] = {"r": r or (0, 0, 0), "t": (t[0], t[1], t[2] - low)}
    if s is not None:
        out[root]["s"] = s
    return out


def set_pose(arm, pose):
    """Poses the armature (no keys): bones not in pose go back to rest."""
    if arm.animation_data:
        arm.animation_data.action = None
    reset_pose(arm)
    for bone, value in pose.items():
        pb = arm.pose.bones[bone]
        r, t, s = _split(value)
        if r is not None:
            pb.rotation_quaternion = local_rotation(arm, bone, r)
        if t is not None:
            pb.location = local_offset(arm, bone, t)
        if s is not None:
            pb.scale = (s, s, s) if isinstance(s, (int, float)) else tuple(s)
    bpy.context.view_layer.update()


def lowest_point(arm, mesh_obj, pose, keep=None):
    """The lowest z of mesh_obj's vertices when the armature takes pose.

    keep(rest position) limits it to some vertices (say, those of the seat of the trousers).
    """
    act = arm.animation_data.action if arm.animation_data else None
    rest = [mesh_obj.matrix_world @ v.co for v in mesh_obj.data.vertices]
    set_pose(arm, pose)
    dg = bpy.context.evaluated_depsgraph_get()
    ev = mesh_obj.evaluated_get(dg)
    m = ev.to_mesh()
    low = min((ev.matrix_world @ v.co).z for i, v in enumerate(m.vertices)
              if keep is None or keep(rest[i]))
    ev.to_mesh_clear()
    reset_pose(arm)
    if arm.animation_data:
        arm.animation_data.action = act
    return low


def key_pose(arm, frame, pose, interpolation=None):
    """Keys one pose at frame. pose: {bone: (rx, ry, rz)} or {bone: {"r":..., "t":..., "s":...}}.

    r: rotation in armature axes (degrees); t: offset from rest in armature axes;
    s: scale (a number or (x, y, z)).
    """
    for bone, value in pose.items():
        pb = arm.pose.bones[bone]
        r, t, s = _split(value)
        if r is not None:
            q = local_rotation(arm, bone, r)
            # Keep neighbouring keys on the same hemisphere so slerps take the short way.
            prev = pb.get("_last_q")
            if prev is not None and Quaternion(prev).dot(q) < 0:
                q = -q
            pb["_last_q"] = list(q)
            pb.rotation_quaternion = q
            pb.keyframe_insert("rotation_quaternion", frame=frame, group=bone)
        if t is not None:
            pb.location = local_offset(arm, bone, t)
            pb.keyframe_insert("location", frame=frame, group=bone)
        if s is not None:
            pb.scale = (s, s, s) if isinstance(s, (int, float)) else tuple(s)
            pb.keyframe_insert("scale", frame=frame, group=bone)
    if interpolation:
        act = arm.animation_data.action
        for fc in act.fcurves:
            for kp in fc.keyframe_points:
                if kp.co.x == frame:
                    kp.interpolation = interpolation


def _new_action(arm, name):
    if arm.animation_data is None:
        arm.animation_data_create()
    act = bpy.data.actions.new(name)
    act.use_fake_user = True
    arm.animation_data.action = act
    for pb in arm.pose.bones:
        if "_last_q" in pb:
            del pb["_last_q"]
    return act


def _finish_action(arm, act, loop):
    act["loop"] = bool(loop)  # exported as the animation's extras: {"loop": true}
    for pb in arm.pose.bones:
        if "_last_q" in pb:
            del pb["_last_q"]
    for fc in act.fcurves:
        if loop:
            fc.modifiers.new('CYCLES')
        fc.update()
    arm.animation_data.action = None
    reset_pose(arm)


def action_keys(arm, name, keys, loop=False, interpolation='BEZIER'):
    """A named action from key poses: keys = [(frame, pose), ...] (see key_pose).

    Blender eases between keys. With loop=True the first pose is keyed again at the
    last frame given when missing and the curves are made cyclic, so the loop is seamless.
    Every bone used anywhere should appear in the first pose.
    """
    act = _new_action(arm, name)
    keys = sorted(keys, key=lambda k: k[0])
    for frame, pose in keys:
        key_pose(arm, frame, pose)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = interpolation
    _finish_action(arm, act, loop)
    return act


def action_curve(arm, name, frames, fn, step=1, loop=True, ground=None, root=None):
    """A named action sampled from code: fn(t) returns a pose for t in [0, 1].

    Keys every `step` frames from 0 to `frames` (inclusive) with linear
    interpolation. For a loop, fn(0) should equal fn(1) (use sin/cos of 2*pi*t).
    ground: contacts (see grounded) kept on the floor by moving the root bone.
    """
    act = _new_action(arm, name)
    root = root or arm.data.bones[0].name

    def at(t):
        p = fn(t)
        return grounded(arm, p, ground, root) if ground else p

    f = 0
    while f <= frames:
        key_pose(arm, f, at(f / frames))
        f += step
    if (frames % step) != 0:
        key_pose(arm, frames, at(1.0))
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = 'LINEAR'
    _finish_action(arm, act, False)
    act["loop"] = bool(loop)
    return act


def reset_pose(arm):
    for pb in arm.pose.bones:
        pb.rotation_quaternion = (1, 0, 0, 0)
        pb.location = (0, 0, 0)
        pb.scale = (1, 1, 1)


def ease(a, b, t):
    """Smooth step from a to b (numbers or tuples) for t in [0, 1]."""
    t = max(0.0, min(1.0, t))
    t = t * t * (3 - 2 * t)
    if isinstance(a, (int, float)):
        return a + (b - a) * t
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def track(keys):
    """A pose function over t in [0, 1] easing through [(t, pose), ...] (for action_curve)."""
    def fn(t):
        for (t0, p0), (t1, p1) in zip(keys, keys[1:]):
            if t <= t1:
                return mix_pose(p0, p1, (t - t0) / max(t1 - t0, 1e-9))
        return keys[-1][1]
    return fn


def mix_pose(a, b, t):
    """Blends two poses (same bones) with a smooth step; bones missing in one stay."""
    out = {}
    for bone in set(a) | set(b):
        va, vb = a.get(bone, b.get(bone)), b.get(bone, a.get(bone))
        ra, ta, sa = _split(va)
        rb, tb, sb = _split(vb)
        v = {}
        if ra is not None or rb is not None:
            v["r"] = ease(ra or (0, 0, 0), rb or (0, 0, 0), t)
        if ta is not None or tb is not None:
            v["t"] = ease(ta or (0, 0, 0), tb or (0, 0, 0), t)
        if sa is not None or sb is not None:
            v["s"] = ease(sa if sa is not None else 1.0, sb if sb is not None else 1.0, t)
        out[bone] = v
    return out


# ---------------------------------------------------------------- export and preview

def export_glb(path, texcoords=True, frame_step=1):
    """Writes the scene as a binary glTF: meshes, materials, the armature, every action.

    Each action becomes one glTF animation of the same name, sampled every
    `frame_step` frames; bones an action never keys are left out of it. An action's custom
    properties become the animation's extras ({"loop": true} from the action builders).
    """
    os.makedirs(os.path.dirname(path), exist_ok=True)
    for obj in bpy.data.objects:
        if obj.type == 'ARMATURE':
            if obj.animation_data:
                obj.animation_data.action = None
            reset_pose(obj)
    bpy.context.scene.frame_set(0)
    bpy.ops.export_scene.gltf(
        filepath=path, check_existing=False, export_format='GLB',
        export_texcoords=texcoords, export_normals=True, export_tangents=False,
        export_materials='EXPORT', export_colors=False, export_cameras=False,
        export_lights=False, export_extras=True, export_yup=True, export_apply=False,
        export_animations=True, export_frame_range=False, export_frame_step=frame_step,
        export_force_sampling=True, export_nla_strips=True,
        export_optimize_animation_size=True, export_anim_single_armature=True,
        export_reset_pose_bones=True, export_current_frame=False, export_def_bones=False,
        export_skins=True, export_all_influences=False, export_morph=False,
        use_selection=False)
    print("modelkit: wrote", path)


def preview(path, target=(0, 0, 1), distance=4.0, yaw=-30, pitch=12, size=(480, 480),
            action=None, frame=0, lens=50):
    """Renders a still with EEVEE (soft key light, sky ambient) for looking at a model.

    yaw 0 looks at the model's front; positive yaw moves the camera to its left.
    """
    scene = bpy.context.scene
    for obj in bpy.data.objects:
        if obj.type == 'ARMATURE':
            reset_pose(obj)
            if obj.animation_data:
                obj.animation_data.action = bpy.data.actions[action] if action else None
    scene.frame_set(frame)
    scene.render.engine = 'BLENDER_EEVEE'
    scene.eevee.use_soft_shadows = True
    scene.eevee.use_gtao = True
    scene.render.resolution_x, scene.render.resolution_y = size
    scene.render.film_transparent = False
    world = bpy.data.worlds.new("Preview")
    world.use_nodes = True
    world.node_tree.nodes["Background"].inputs["Color"].default_value = (0.75, 0.8, 0.9, 1)
    world.node_tree.nodes["Background"].inputs["Strength"].default_value = 0.6
    scene.world = world
    sun = bpy.data.lights.new("Key", 'SUN')
    sun.energy = 3.0
    sun.angle = math.radians(8)
    sun_obj = _link(bpy.data.objects.new("Key", sun))
    sun_obj.rotation_euler = (math.radians(50), math.radians(10), math.radians(-35))
    cam = bpy.data.cameras.new("Preview")
    cam.lens = lens
    cam.clip_start = distance * 0.01
    cam_obj = _link(bpy.data.objects.new("Preview", cam))
    y, p = math.radians(yaw), math.radians(pitch)
    t = Vector(target)
    cam_obj.location = t + Vector((math.sin(y) * math.cos(p), -math.cos(y) * math.cos(p),
                                   math.sin(p))) * distance
    cam_obj.rotation_euler = (t - cam_obj.location).to_track_quat('-Z', 'Y').to_euler()
    scene.camera = cam_obj
    floor = cylinder("PreviewFloor", distance * 2, 0.01, (0, 0, -0.005),
                     material=material("PreviewFloor", (0.75, 0.62, 0.45)))
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    for o in (sun_obj, cam_obj, floor):
        bpy.data.objects.remove(o)
