"""Building blocks of the screen templates: widget objects, the shared looks (buttons, panels,
switches, labels) and animator states, written out as the engine's template and animation JSON.

Units are those of the 1080 x 1920 reference canvas; y grows upwards, positions are the pivot's
offset from the anchor point.
"""
import json
import os

from tools.uigen.fontmetrics import FontMetrics

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FONT_PATH = "Fonts/Comfortaa-Bold"
FONT = FontMetrics(os.path.join(ROOT, "assets", FONT_PATH + ".ttf"))

# Palette of the interface, matching the artist's widgets (content/art/draw/ui.py).
INK = "#5a4334ff"
CREAM = "#fffaf0ff"
PAPER = "#f7ecdcff"
PINK = "#f4879bff"
ROSE = "#f9afc6ff"
ROSE_DARK = "#e883a4ff"
GOLD = "#ffd45eff"
MINT = "#9edfa8ff"
SKY = "#9fd3f0ff"
LILAC = "#c4a6f2ff"
PEACH = "#ffb36bff"
TRACK = "#ddd6cfff"
BACKDROP = "#2b1d1499"

BUTTON_SPRITES = {"blue": "Button", "green": "ButtonGreen", "pink": "ButtonPink", "gray": "ButtonGray"}
BUTTON_BORDER = [52, 68, 52, 48]  # left, bottom, right, top, in sprite pixels
BUTTON_FACE_LIFT = 10             # the face sits above the lip: its middle is this far above the rect's
PANEL_BORDER = [88, 88, 88, 88]
PILL_BORDER = [32, 32, 32, 32]    # the white Circle sliced through its middle: a rounded bar
RING_BORDER = [48, 48, 48, 48]    # SwatchRing sliced through its middle: a rounded outline


def sprite(name):
    return "@Sprites/" + name


def colour(hex_rgba, alpha=None):
    """A "#rrggbbaa" colour, optionally with another alpha (0..1)."""
    if alpha is None:
        return hex_rgba
    return hex_rgba[:7] + "%02x" % round(alpha * 255)


def alpha_of(hex_rgba):
    return int(hex_rgba[7:9], 16) / 255 if len(hex_rgba) == 9 else 1.0


# --- objects -------------------------------------------------------------------------------------

class Component:
    def __init__(self, type_name, **fields):
        self.type = type_name
        self.fields = fields


class Node:
    """One object of a template: a widget rectangle, components and children."""

    def __init__(self, name, rect, components=(), children=(), active=True):
        self.name = name
        self.rect = rect
        self.components = list(components)
        self.children = list(children)
        self.active = active
        self.id = None

    def add(self, *children):
        self.children.extend(children)
        return self

    def ref(self, id_=None):
        """A "#id" reference to this object (and, by the field's type, to its component)."""
        self.id = id_ or self.id or self.name
        return "#" + self.id

    def component(self, type_name):
        return next((c for c in self.components if c.type == type_name), None)

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def find(self, name):
        return next((n for n in self.walk() if n.name == name), None)

    def path_to(self, target):
        """The slash path of names from this object down to a descendant ("" for itself)."""
        if target is self:
            return ""
        for child in self.children:
            if child is target:
                return child.name
            sub = child.path_to(target)
            if sub is not None:
                return child.name + "/" + sub
        return None

    def to_json(self):
        out = {"name": self.name}
        if self.id:
            out["id"] = self.id
        if not self.active:
            out["active"] = False
        out["rect"] = self.rect
        if self.components:
            out["components"] = [_component_json(c) for c in self.components]
        if self.children:
            out["children"] = [c.to_json() for c in self.children]
        return out


def _component_json(c):
    out = {"type": c.type}
    if c.fields:
        out["fields"] = c.fields
    return out


# --- rectangles ----------------------------------------------------------------------------------

def rect(size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), rotation=None, scale=None):
    """A fixed-size rectangle placed at an anchor point of its parent."""
    out = {"anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
           "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if rotation:
        out["rotation"] = [0, 0, rotation]
    if scale is not None:
        out["scale"] = [scale, scale, 1]
    return out


def stretch(left=0, bottom=0, right=0, top=0):
    """Covers the parent, inset by margins."""
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(left - right) / 2, (bottom - top) / 2],
            "sizeDelta": [-(left + right), -(bottom + top)]}


def band(height, y, edge):
    """A full-width band of a height, `y` in from the top (edge 1) or the bottom (edge 0)."""
    return {"anchorMin": [0, edge], "anchorMax": [1, edge], "pivot": [0.5, edge],
            "anchoredPosition": [0, -y if edge == 1 else y], "sizeDelta": [0, height]}


TOP, BOTTOM, CENTRE = (0.5, 1.0), (0.5, 0.0), (0.5, 0.5)


# --- graphics ------------------------------------------------------------------------------------

def image_component(sprite_name=None, color=CREAM, raycast=False, sliced=None, **extra):
    fields = {}
    if sprite_name:
        fields["sprite"] = sprite(sprite_name)
    fields["color"] = color
    fields["raycastTarget"] = raycast
    if sliced:
        fields["type"] = "SLICED"
        fields["border"] = sliced
    fields.update(extra)
    return Component("Image", **fields)


def image(name, sprite_name, rect_, color="#ffffffff", raycast=False, sliced=None, active=True, **extra):
    return Node(name, rect_, [image_component(sprite_name, color, raycast, sliced, **extra)], active=active)


def fill(name, color, raycast=False, rect_=None, active=True):
    """A plain coloured rectangle (the whole parent by default)."""
    return Node(name, rect_ or stretch(), [image_component(None, color, raycast)], active=active)


def pill(name, rect_, color, raycast=False):
    return image(name, "UI/Circle", rect_, color, raycast, sliced=PILL_BORDER)


def panel(name, rect_, color="#ffffffff", raycast=True):
    """The artist's cream card; a raycast target so presses on it do not fall through."""
    return image(name, "UI/Panel", rect_, color, raycast, sliced=PANEL_BORDER)


def text_component(value, size, color=INK, align="MIDDLE_CENTER", wrap=False):
    return Component("Text", text=value, font="@" + FONT_PATH, fontSize=size, color=color,
                     alignment=align, wrap=wrap)


def label(name, value, size, pos=(0, 0), box=None, color=INK, align="MIDDLE_CENTER", anchor=CENTRE,
          pivot=CENTRE, wrap=False, active=True):
    """A text label; a one-line label is moved so its capitals sit on the middle of its box."""
    if box is None:
        box = (max(FONT.width(value, size) + size, 10), size * 1.4)
    lift = 0 if wrap else FONT.caps_offset(size)
    r = rect(box, (pos[0], pos[1] + lift), anchor, pivot)
    return Node(name, r, [text_component(value, size, color, align, wrap)], active=active)


def icon(name, icon_name, size, pos=(0, 0), color="#ffffffff", anchor=CENTRE):
    """One of the artist's icons, drawn in ink already (a tint can only darken it)."""
    return image(name, "UI/Icon" + icon_name, rect((size, size), pos, anchor), color)


def icon_and_label(parent_lift, icon_name, text, font_size, icon_size, gap=None, color=INK):
    """An icon and a label centred together as one group."""
    gap = gap if gap is not None else font_size * 0.3
    text_w = FONT.width(text, font_size) if text else 0
    total = (icon_size if icon_name else 0) + (gap if icon_name and text else 0) + text_w
    x = -total / 2
    out = []
    if icon_name:
        out.append(icon("Icon", icon_name, icon_size, (x + icon_size / 2, parent_lift)))
        x += icon_size + gap
    if text:
        out.append(label("Label", text, font_size, (x + text_w / 2, parent_lift), (text_w + 8, font_size * 1.4),
                         color))
    return out


def button(name, style, rect_, icon_name=None, text=None, font_size=64, icon_size=None, active=True,
           interactable=True):
    """One of the artist's big buttons (nine-sliced) with an icon and a label on its face."""
    height = rect_["sizeDelta"][1]
    icon_size = icon_size or round(min(height * 0.56, 104))
    fields = {} if interactable else {"interactable": False}
    node = Node(name, rect_, [image_component("UI/" + BUTTON_SPRITES[style], "#ffffffff", True, BUTTON_BORDER),
                              Component("Button", **fields)], active=active)
    node.add(*icon_and_label(BUTTON_FACE_LIFT, icon_name, text, font_size, icon_size))
    return node


def round_button(name, rect_, icon_name, active=True):
    """The cream round button with one icon (pause, back)."""
    size = rect_["sizeDelta"][0]
    node = Node(name, rect_, [image_component("UI/Round", "#ffffffff", True), Component("Button")], active=active)
    node.add(icon("Icon", icon_name, round(size * 0.52), (0, size * 0.03)))
    return node


def ribbon(name, text, width, pos, font_size=72):
    """A title tab: a rose bar over a darker lip, its text in ink."""
    node = Node(name, rect((width, 132), pos))
    node.add(pill("Lip", rect((width, 124), (0, -8)), ROSE_DARK),
             pill("Face", rect((width, 124), (0, 0)), ROSE),
             label("Title", text, font_size, (0, 2)))
    return node


def switch(name, knob_name="Knob", tick_name="Tick", on=True):
    """A settings switch: a track that turns green (the toggle's first child, shown when on), and
    a knob sliding by +-28 along X that carries a check mark fading in when on."""
    x = 28 if on else -28
    node = Node(name, rect((176, 100), (0, 0)),
                [image_component("UI/Circle", TRACK, True, PILL_BORDER),
                 Component("Toggle", isOn=on, pressedScale=0.9)])
    node.add(pill("On", stretch(), "#8fd49cff"),
             Node(knob_name, rect((88, 88), (x, 0)), [image_component("UI/Round", "#ffffffff")]).add(
                 image(tick_name, "UI/IconCheck", rect((50, 50), (0, 3)), colour("#ffffffff", 1.0 if on else 0.0))))
    return node


# --- animation -----------------------------------------------------------------------------------

class Animation:
    """Named animator states of one template, keyed on objects of its tree."""

    def __init__(self, root):
        self.root = root
        self.states = {}

    def state(self, name, length, loop=False):
        tracks = []
        self.states[name] = {"loop": loop, "length": length, "tracks": tracks}
        return _StateBuilder(self.root, tracks)

    def to_json(self):
        return {"states": self.states}


class _StateBuilder:
    def __init__(self, root, tracks):
        self.root = root
        self.tracks = tracks

    def _path(self, node):
        path = self.root.path_to(node)
        if path is None:
            raise ValueError("%s is not under %s" % (node.name, self.root.name))
        return path

    def track(self, node, prop, keys):
        """keys: (time, value[, ease]) tuples."""
        out = []
        for key in keys:
            entry = {"time": key[0], "value": key[1]}
            if len(key) > 2:
                entry["ease"] = key[2]
            out.append(entry)
        self.tracks.append({"path": self._path(node), "property": prop, "keys": out})
        return self

    def scale(self, node, keys):
        return self.track(node, "scale", [(k[0], [k[1], k[1], 1]) + tuple(k[2:]) for k in keys])

    def alpha(self, node, keys):
        return self.track(node, "alpha", keys)

    def fade(self, node, t0, t1, a0, a1, ease="outQuad", skip=()):
        """Fades every graphic of a subtree between two fractions of its own alpha."""
        for n in node.walk():
            if n in skip or not any(c.type in ("Image", "Text") for c in n.components):
                continue
            g = n.component("Image") or n.component("Text")
            base = alpha_of(g.fields.get("color", "#ffffffff"))
            self.alpha(n, [(t0, round(base * a0, 3), ease), (t1, round(base * a1, 3))])
        return self


# --- output --------------------------------------------------------------------------------------

def _tidy(value):
    """Whole numbers as integers, the rest to two decimals, so the output reads cleanly."""
    if isinstance(value, float):
        r = round(value, 2)
        return int(r) if r == int(r) else r
    if isinstance(value, dict):
        return {k: _tidy(v) for k, v in value.items()}
    if isinstance(value, (list, tuple)):
        return [_tidy(v) for v in value]
    return value


def dumps(value):
    return json.dumps(_tidy(value), indent=1, ensure_ascii=False) + "\n"
