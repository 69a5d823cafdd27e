#!/usr/bin/env python3
"""Writes the mosquito's six skins as data: each skin's body texture and card picture as SVG
(assets/source/ui/body_NAME.svg, skin_NAME.svg; ./scripts/make-assets --only ui turns them
into PNGs), the card pictures' sprites (assets/data/ui/skin_NAME.json), the designers'
catalogue (assets/data/skins/MosquitoSkinData.json) and the skins panel
(assets/templates/ui/SkinsPanel.json).

The order of SKINS is the order of the panel's cards and of the skins on the mosquito's model
(templates/MosquitoSkins.json lists them by hand, with their skin objects): the saved skin
number is a card index used as a model index. Run it after changing
anything here (python3 assets/source/skins/make_skins.py), then make-assets, and commit the
results with it.
"""
import json
import os
import random
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
UI_SRC = os.path.join(ROOT, "assets", "source", "ui")
OUTLINE = "#2b1d14"

# name: (price, body colour, pattern colour, pattern, accessory, card colour)
SKINS = {
    "Crimson": (200, "#c62f3a", "#7d1420", "speckles", None, "#ffd9d2"),
    "Lime": (300, "#8fd94e", "#3f7d1c", "rings", None, "#e3f7c8"),
    "Tiger": (500, "#f28c1b", "#2b1a05", "tiger", "stripes", "#ffe7bf"),
    "Cowboy": (800, "#b07a45", "#6e4623", "stitch", "hat", "#f4e2c6"),
    "Scholar": (1000, "#4f8fd8", "#e8f2ff", "pinstripes", "glasses", "#dceaff"),
    "Royal": (1500, "#7d4cc2", "#ffd34d", "dots", "crown", "#eadcff"),
}


def pattern(kind, ink, w, h):
    """Marks over the body colour in a w x h box; rows of the image run round the body."""
    out = []
    if kind == "speckles":

        rnd = random.Random(7)
        for _ in range(int(w * h / 40)):
            out.append(f'<circle cx="{rnd.uniform(0, w):.1f}" cy="{rnd.uniform(0, h):.1f}" '
                       f'r="{rnd.uniform(1.0, 2.2):.1f}" fill="{ink}"/>')
    elif kind == "rings":
        for y in range(4, h, 16):
            out.append(f'<rect x="0" y="{y}" width="{w}" height="6" fill="{ink}"/>')
    elif kind == "tiger":
        for i, y in enumerate(range(6, h, 14)):
            d = f"M0 {y} Q{w/4} {y-5} {w/2} {y} T{w} {y}"
            out.append(f'<path d="{d}" stroke="{ink}" stroke-width="{5 if i % 2 else 3}" fill="none"/>')
    elif kind == "stitch":
        for y in range(8, h, 16):
            out.append(f'<line x1="0" y1="{y}" x2="{w}" y2="{y}" stroke="{ink}" stroke-width="2" '
                       f'stroke-dasharray="4 3"/>')
    elif kind == "pinstripes":
        for x in range(4, w, 8):
            out.append(f'<rect x="{x}" y="0" width="1.6" height="{h}" fill="{ink}" opacity="0.8"/>')
    elif kind == "dots":
        for row, y in enumerate(range(6, h, 12)):
            for x in range(6 + (row % 2) * 6, w, 12):
                out.append(f'<circle cx="{x}" cy="{y}" r="2.4" fill="{ink}"/>')
    return "\n  ".join(out)


def texture(name, body, ink, kind):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            f'  <!-- The {name} skin\'s body texture: wrapped round the mosquito\'s head and thorax\n'
            f'       (across: round the body, the seam underneath; down: head to tail). -->\n'
            f'  <rect width="64" height="64" fill="{body}"/>\n  {pattern(kind, ink, 64, 64)}\n</svg>\n')


def accessory(kind):
    if kind == "hat":
        return ('<ellipse cx="64" cy="33" rx="24" ry="5" fill="#9e6532" stroke="#2b1d14" stroke-width="3"/>'
                '<path d="M52 33 Q52 14 64 14 Q76 14 76 33 Z" fill="#9e6532" stroke="#2b1d14" stroke-width="3"/>'
                '<rect x="52" y="27" width="24" height="4" fill="#4d2a12"/>')
    if kind == "glasses":
        return ('<circle cx="58" cy="46" r="8" fill="#cfe8ff" fill-opacity="0.5" stroke="#1f3a8a" stroke-width="3"/>'
                '<circle cx="75" cy="46" r="8" fill="#cfe8ff" fill-opacity="0.5" stroke="#1f3a8a" stroke-width="3"/>'
                '<line x1="66" y1="45" x2="67" y2="45" stroke="#1f3a8a" stroke-width="3"/>')
    if kind == "crown":
        return ('<path d="M52 34 L52 20 L58 27 L64 17 L70 27 L76 20 L76 34 Z" fill="#ffc93c" '
                'stroke="#2b1d14" stroke-width="3" stroke-linejoin="round"/>'
                '<circle cx="64" cy="29" r="2.6" fill="#d81b3c"/>')
    if kind == "stripes":
        return ''.join(f'<line x1="{x}" y1="54" x2="{x - 3}" y2="71" stroke="#ff8c00" '
                       f'stroke-width="4" stroke-linecap="round"/>' for x in (16, 24, 32))
    return ''


def icon(name, body, ink, kind, acc, card):
    return f'''<svg xmlns="http://www.w3.org/2000/svg" width="96" height="96" viewBox="0 0 96 96">
  <!-- The {name} skin's card picture: the mosquito side-on in its colours. -->
  <defs>
    <clipPath id="body"><circle cx="48" cy="54" r="14"/><circle cx="66" cy="46" r="11"/></clipPath>
    <pattern id="skin" width="24" height="24" patternUnits="userSpaceOnUse">
      <rect width="24" height="24" fill="{body}"/>
      {pattern(kind, ink, 24, 24)}
    </pattern>
  </defs>
  <rect x="3" y="3" width="90" height="90" rx="20" fill="{card}" stroke="{OUTLINE}" stroke-width="3.5"/>
  <ellipse cx="50" cy="36" rx="20" ry="7" fill="#ffffff" fill-opacity="0.75" stroke="{OUTLINE}" stroke-width="2" transform="rotate(-25 50 36)"/>
  <ellipse cx="28" cy="62" rx="20" ry="11" fill="#c9b39e" stroke="{OUTLINE}" stroke-width="3.5" transform="rotate(18 28 62)"/>
  <g stroke="#3b2a20" stroke-width="3">
    <line x1="20" y1="54" x2="17" y2="68"/><line x1="29" y1="57" x2="26" y2="72"/>
  </g>
  <g stroke="{OUTLINE}" stroke-width="2.5" fill="none" stroke-linecap="round">
    <path d="M44 66 L38 84"/><path d="M50 67 L52 86"/><path d="M58 62 L68 82"/>
    <path d="M76 50 L90 62"/>
  </g>
  <g clip-path="url(#body)"><rect x="30" y="30" width="50" height="40" fill="url(#skin)"/></g>
  <circle cx="48" cy="54" r="14" fill="none" stroke="{OUTLINE}" stroke-width="3.5"/>
  <circle cx="66" cy="46" r="11" fill="none" stroke="{OUTLINE}" stroke-width="3.5"/>
  <circle cx="70" cy="44" r="5" fill="#5a0d12"/><circle cx="71.5" cy="42.5" r="1.6" fill="#ffffff"/>
  <ellipse cx="44" cy="32" rx="16" ry="6" fill="#ffffff" fill-opacity="0.6" stroke="{OUTLINE}" stroke-width="2" transform="rotate(-40 44 32)"/>
  {accessory(acc)}
</svg>
'''


def plain_texture():
    # The unskinned body: white (the body's own tint colours it) with a faint fuzz.
    rnd = random.Random(3)
    dots = "\n  ".join(
        f'<circle cx="{rnd.uniform(0, 64):.1f}" cy="{rnd.uniform(0, 64):.1f}" r="1.2" '
        f'fill="#c8c2bc"/>' for _ in range(60))
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            '  <!-- The plain mosquito\'s body texture: white under the body\'s own tint, with a faint\n'
            '       fuzz. -->\n'
            f'  <rect width="64" height="64" fill="#ffffff"/>\n  {dots}\n</svg>\n')


def card_face(selected):
    fill, rim, width = ("#ffe08a", "#e0892b", 7) if selected else ("#fff6e6", OUTLINE, 5)
    what = "the selected skin card" if selected else "a skin card"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="170" height="210" viewBox="0 0 170 210">\n'
            f'  <!-- The face of {what} in the skins panel. -->\n'
            f'  <rect x="4" y="9" width="162" height="197" rx="26" fill="{OUTLINE}" fill-opacity="0.3"/>\n'
            f'  <rect x="4" y="4" width="162" height="196" rx="26" fill="{fill}" stroke="{rim}" '
            f'stroke-width="{width}"/>\n</svg>\n')


def lock_icon():
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">\n'
            '  <!-- A padlock: the skin is not bought yet. -->\n'
            f'  <path d="M20 28 V20 A12 12 0 0 1 44 20 V28" fill="none" stroke="{OUTLINE}" stroke-width="9"/>\n'
            '  <path d="M20 28 V20 A12 12 0 0 1 44 20 V28" fill="none" stroke="#b8bec8" stroke-width="4"/>\n'
            f'  <rect x="12" y="27" width="40" height="31" rx="8" fill="#f2b632" stroke="{OUTLINE}" stroke-width="3.5"/>\n'
            f'  <circle cx="32" cy="40" r="4.5" fill="{OUTLINE}"/><rect x="30" y="41" width="4" height="9" rx="2" fill="{OUTLINE}"/>\n'
            '</svg>\n')


def dump(data):
    """JSON with one level of indent, number lists kept on one line."""
    text = json.dumps(data, indent=1)
    return re.sub(r"\[\s+([-\d.,\s]+?)\s+\]",
                  lambda m: "[" + ", ".join(x.strip() for x in m.group(1).split(",")) + "]", text)


def write(path, text):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(text)


def sprite(name, w, h):
    return json.dumps({"type": "Sprite", "texture": f"ui/{name}@2x.png", "rect": [0, 0, w * 2, h * 2]}) + "\n"


# ---------------------------------------------------------------- the skins panel
FONT_TITLE = "fonts/Comfortaa-Bold.ttf"
INK = [0.17, 0.11, 0.08, 1]


def rect(size, pos=(0, 0), anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def ui(name, components, children=None, active=True):
    o = {"name": name, "layer": "UI"}
    if not active:
        o["active"] = False
    o["components"] = components
    if children:
        o["children"] = children
    return o


def image(spr=None, color=None, target=False):
    c = {"type": "Image"}
    if spr:
        c["sprite"] = spr
    if color:
        c["color"] = color
    c["raycastTarget"] = target
    return c


def text(value, size, color=INK, align="MiddleCenter", font=FONT_TITLE):
    return {"type": "Text", "text": value, "font": font, "fontSize": size, "alignment": align,
            "color": color, "wrap": False, "raycastTarget": False}


def call(method, arg=None, target="SkinsPanel", component="SkinsPanel"):
    c = {"target": target, "method": method}
    if component:
        c["component"] = component
    if arg is not None:
        c["arg"] = arg
    return c


def state_button(name, label, colour, pos, clicks, interactable=True):
    button = {"type": "Button", "onClick": clicks}
    if not interactable:
        button["interactable"] = False
    return ui(name, [rect((300, 90), pos), image(f"data/ui/button_{colour}.json", target=True), button],
              [ui("Label", [rect((280, 90), (0, 3)), text(label, 34, [1, 1, 1, 1])])],
              active=name == "Buy")


CARD_X = [-390, -200, -10]
CARD_Y = [95, -145]
PREVIEW_X = 290


def card(i, name, price):
    x, y = CARD_X[i % 3], CARD_Y[i // 3]
    path = f"SkinsPanel/Card/Skins/{name}"
    return ui(name, [rect((170, 210), (x, y)), image("data/ui/skin_card.json", target=True),
                     {"type": "Button", "onClick": [call("OnSkinBtnClick", i)]}], [
        ui("Selected", [rect((170, 210)), image("data/ui/skin_card_selected.json")], active=False),
        ui("Icon", [rect((136, 136), (0, 22)), image()]),
        ui("CoinBadge", [rect((130, 40), (0, -74)), image(color=[0.17, 0.11, 0.08, 0.18])]),
        # The price goes with the coin once the skin is bought.
        ui("Coin", [rect((34, 34), (-38, -74)), image("data/ui/icon_coin.json")],
           [ui("Price", [rect((90, 40), (56, 0)), text(str(price), 26)])]),
        ui("Lock", [rect((46, 46), (58, 78)), image("data/ui/icon_lock.json")]),
        # Where the price was: what the player has of it once bought.
        ui("Owned", [rect((130, 40), (0, -74)), image(color=[0.17, 0.11, 0.08, 0.18])],
           [ui("Label", [rect((130, 40)), text("Owned", 24)])], active=False),
        ui("Equipped", [rect((150, 46), (0, -74)), image("data/ui/button_green.json")],
           [ui("Label", [rect((150, 46), (0, 2)), text("Equipped", 22, [1, 1, 1, 1])])],
           active=False),
    ]), {
        "Name": name, "Icon": f"data/ui/skin_{name}.json", "Price": price,
        "IconImage": f"{path}/Icon", "dummyCoinImage": f"{path}/CoinBadge",
        "LockImage": f"{path}/Lock", "CoinsImage": f"{path}/Coin",
        "SelectedImage": f"{path}/Selected", "CoinsText": f"{path}/Coin/Price",
        "OwnedImage": f"{path}/Owned", "EquippedImage": f"{path}/Equipped",
    }


def panel():
    close_self = [call("SetActive", False, component=None)]
    cards, props = zip(*(card(i, n, s[0]) for i, (n, s) in enumerate(SKINS.items())))
    names = list(SKINS)
    preview = [
        ui("Preview", [rect((240, 240), (PREVIEW_X, 90)), image()]),
        ui("PriceCoin", [rect((48, 48), (PREVIEW_X - 50, -70)), image("data/ui/icon_coin.json")]),
        ui("Price", [rect((140, 56), (PREVIEW_X + 50, -70)), text("0", 40, align="MiddleLeft")]),
        state_button("Buy", "Buy", "green", (PREVIEW_X, -175), [call("BuyBtnClick")]),
        state_button("Equip", "Equip", "blue", (PREVIEW_X, -175), [call("EquipBtnClick")]),
        state_button("Equipped", "Equipped", "grey", (PREVIEW_X, -175), [], interactable=False),
    ]
    close = ui("Close", [rect((76, 76), (468, 250)), image("data/ui/button_red.json", target=True),
                         {"type": "Button", "onClick": close_self}],
               [ui("Label", [rect((76, 76), (0, 3)), text("X", 36, [1, 1, 1, 1])])])
    # Low enough to leave the top strip to the menu's level number and coins.
    card_box = ui("Card", [rect((1060, 580), (0, -40)), image("data/ui/panel_card.json", target=True)], [
        ui("Title", [rect((600, 70), (-200, 250)), text("Skins", 52)]),
        ui("Hint", [rect((420, 40), (PREVIEW_X, 250)),
                    text("Pick a skin, buy it, wear it", 22, [0.35, 0.25, 0.18, 1],
                         font="fonts/Quicksand-Bold.ttf")]),
        ui("Skins", [rect((600, 500), (0, 0))], list(cards)),
    ] + preview + [close])
    root = {
        "name": "SkinsPanel", "layer": "UI", "active": False,
        "components": [
            stretch(), image(color=[0.08, 0.05, 0.12, 0.55], target=True),
            # Keys and pad: the arrows move over the cards, the state button and the cross.
            {"type": "FocusGroup", "highlight": "SkinsPanel/Focus", "padding": 6,
             "onBack": close_self},
            {"type": "SkinsPanel",
             "skinProperties": list(props),
             "UpgradeCoinText": "SkinsPanel/Card/Price",
             "UpgradeIcon": "SkinsPanel/Card/Preview",
             "UpdateStateButtons": ["SkinsPanel/Card/Buy", "SkinsPanel/Card/Equip",
                                    "SkinsPanel/Card/Equipped"],
             "SkinButtons": [f"SkinsPanel/Card/Skins/{n}" for n in names],
             "SkinButtonSprites": ["data/ui/skin_card.json", "data/ui/skin_card_selected.json"]},
        ],
        "children": [card_box, ui("Focus", [{"type": "RectTransform"},
                                            image("data/ui/focus_glow.json")], active=False)],
    }
    return root


def catalogue():
    return {"type": "MosquitoSkinData", "skinProperties": [
        {"Icon": f"data/ui/skin_{n}.json", "BodyTextures": [f"ui/body_{n}@2x.png"], "Price": s[0]}
        for n, s in SKINS.items()]}


def main():
    for n, (price, body, ink, kind, acc, card_colour) in SKINS.items():
        write(f"assets/source/ui/body_{n}.svg", texture(n, body, ink, kind))
        write(f"assets/source/ui/skin_{n}.svg", icon(n, body, ink, kind, acc, card_colour))
        write(f"assets/data/ui/skin_{n}.json", sprite(f"skin_{n}", 96, 96))
    write("assets/source/ui/body_Plain.svg", plain_texture())
    write("assets/source/ui/skin_card.svg", card_face(False))
    write("assets/source/ui/skin_card_selected.svg", card_face(True))
    write("assets/source/ui/icon_lock.svg", lock_icon())
    write("assets/data/ui/skin_card.json", sprite("skin_card", 170, 210))
    write("assets/data/ui/skin_card_selected.json", sprite("skin_card_selected", 170, 210))
    write("assets/data/ui/icon_lock.json", sprite("icon_lock", 64, 64))
    write("assets/data/skins/MosquitoSkinData.json", dump(catalogue()) + "\n")
    write("assets/templates/ui/SkinsPanel.json",
          "// Written by assets/source/skins/make_skins.py: change it there.\n"
          "// The main menu's skins panel (root \"SkinsPanel\", starts hidden; the menu's skins\n"
          "// button shows it): six cards to pick, a preview with the price, and the buy / equip /\n"
          "// equipped button of the picked skin. The cross (Card/Close) and the back key (the\n"
          "// root's FocusGroup onBack) hide it; the menu's line overrides both with its own call.\n"
          + dump(panel()) + "\n")


if __name__ == "__main__":
    main()
