"""Widgets for the 1080 x 1920 reference canvas: buttons, panels, icons, toggles and small parts.

Nine-slice sprites keep all detail in their corners and edges and a plain centre. Icons share one
line style: 10 px round strokes in the interface ink on a 128 px square. White sprites (Swatch,
Circle, Square and the effects) are meant to be tinted.
"""

import math

from .diary import shadow_filter
from tools.art.svg import document, num, star_points

INK = "#5a4334"
CREAM = "#fffaf0"

BUTTONS = {
    "Button": ("#9fd3f0", "#72b3dc", "#c9e8fa"),
    "ButtonGreen": ("#9edfa8", "#6fc081", "#c8f0ce"),
    "ButtonPink": ("#f9afc6", "#e883a4", "#fdd3e1"),
    "ButtonGray": ("#d9d4ce", "#b5aea6", "#ebe7e2"),
}


def button(face, lip, light):
    """360 x 140: rounded face over a darker lip; slices 52 left and right, 48 top, 68 bottom."""
    defs = shadow_filter(4, 4, 0.25, "s")
    body = (f'<rect x="8" y="8" width="344" height="120" rx="44" fill="{lip}" filter="url(#s)"/>'
            f'<rect x="8" y="8" width="344" height="120" rx="44" fill="{lip}"/>'
            f'<rect x="8" y="4" width="344" height="112" rx="44" fill="{face}"/>'
            f'<path d="M44 20H316" stroke="{light}" stroke-width="8" stroke-linecap="round"/>')
    return document(360, 140, body, defs)


def panel():
    """600 x 600 card; slices of 88 on every side."""
    defs = shadow_filter(10, 8, 0.22, "s")
    body = (f'<rect x="24" y="20" width="552" height="552" rx="52" fill="{CREAM}" filter="url(#s)"/>'
            f'<rect x="24" y="20" width="552" height="552" rx="52" fill="{CREAM}" stroke="#f0dcc0" stroke-width="4"/>'
            f'<rect x="44" y="40" width="512" height="512" rx="36" fill="none" stroke="#eccba6" stroke-width="4"/>')
    return document(600, 600, body, defs)


def round_button():
    defs = shadow_filter(4, 4, 0.25, "s")
    body = ('<circle cx="80" cy="82" r="70" fill="#e6d6c2" filter="url(#s)"/>'
            '<circle cx="80" cy="82" r="70" fill="#e6d6c2"/>'
            '<circle cx="80" cy="76" r="68" fill="#fffaf2"/>'
            '<path d="M44 40Q60 26 80 24" fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"/>')
    return document(160, 160, body, defs)


def _icon(inner):
    return document(128, 128, f'<g fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" '
                              f'stroke-linejoin="round">{inner}</g>')


def _gear():
    pts = []
    for i in range(32):
        a = math.radians(i * 360 / 32)
        r = 44 if (i // 2) % 2 == 0 else 34
        pts.append(f"{num(64 + r * math.cos(a + math.radians(5.6)))},{num(64 + r * math.sin(a + math.radians(5.6)))}")
    return f'<polygon points="{" ".join(pts)}"/><circle cx="64" cy="64" r="14"/>'


def _star_points(cx, cy, r_out, r_in):
    return " ".join(f"{num(x)},{num(y)}" for x, y in star_points(cx, cy, r_out, r_in))


ICONS = {
    "IconPlay": '<path d="M44 30L98 64L44 98Z" fill="#5a4334" stroke-width="8"/>',
    "IconPause": '<path d="M48 32V96M80 32V96" stroke-width="16"/>',
    "IconHome": '<path d="M20 62L64 24L108 62"/><path d="M34 54V104H94V54"/><path d="M56 104V80H72V104"/>',
    "IconSettings": _gear(),
    "IconRetry": ('<path d="M98 64A34 34 0 1 1 86 38"/><path d="M80 18L90 40L66 46" fill="none"/>'),
    "IconNext": '<path d="M24 64H102M74 34L104 64L74 94"/>',
    "IconBack": '<path d="M104 64H26M54 34L24 64L54 94"/>',
    "IconClose": '<path d="M36 36L92 92M92 36L36 92" stroke-width="12"/>',
    "IconSound": ('<path d="M22 50H42L66 28V100L42 78H22Z" fill="#5a4334" stroke-width="8"/>'
                  '<path d="M84 46Q96 64 84 82"/><path d="M98 32Q120 64 98 96"/>'),
    "IconMusic": ('<path d="M50 92V30L100 20V80"/><path d="M50 36L100 26" stroke-width="14"/>'
                  '<ellipse cx="38" cy="94" rx="14" ry="11" fill="#5a4334" stroke-width="6"/>'
                  '<ellipse cx="88" cy="82" rx="14" ry="11" fill="#5a4334" stroke-width="6"/>'),
    "IconVibrate": ('<rect x="44" y="22" width="40" height="84" rx="10"/><path d="M58 92H70" stroke-width="6"/>'
                    '<path d="M28 40L18 52L28 64L18 76L28 88" stroke-width="7"/>'
                    '<path d="M100 40L110 52L100 64L110 76L100 88" stroke-width="7"/>'),
    "IconCheck": '<path d="M26 66L52 92L104 36" stroke-width="14"/>',
    "IconLock": ('<path d="M42 58V44Q42 22 64 22Q86 22 86 44V58"/>'
                 '<rect x="28" y="56" width="72" height="52" rx="14" fill="#5a4334"/>'
                 '<circle cx="64" cy="80" r="6" fill="#fffaf0" stroke="none"/>'
                 '<path d="M64 82V94" stroke="#fffaf0" stroke-width="6"/>'),
    "IconStar": f'<polygon points="{_star_points(64, 68, 48, 22)}"/>',
    # An open scrapbook: two pages on a spine, a picture taped on the left one.
    "IconAlbum": ('<path d="M64 34Q44 22 16 26V100Q44 96 64 108Q84 96 112 100V26Q84 22 64 34Z" '
                  'stroke-width="8"/><path d="M64 34V108" stroke-width="6"/>'
                  '<rect x="28" y="44" width="24" height="22" fill="#5a4334" stroke-width="4"/>'
                  '<path d="M76 50H100M76 64H100M76 78H94" stroke-width="6"/>'),
    # Sharing: three linked dots.
    "IconShare": ('<path d="M42 64L86 38M42 64L86 90" stroke-width="8"/>'
                  '<circle cx="36" cy="64" r="14" fill="#5a4334"/><circle cx="90" cy="34" r="14" fill="#5a4334"/>'
                  '<circle cx="90" cy="94" r="14" fill="#5a4334"/>'),
    "IconBrush": ('<path d="M96 20L58 70"/><path d="M54 66L66 76" stroke-width="16"/>'
                  '<path d="M50 74Q30 74 28 94Q26 106 18 110Q44 114 56 100Q64 90 60 80Z" fill="#5a4334" '
                  'stroke-width="6"/>'),
    # The two drawing tools, told apart by the line each leaves: a slim pencil over a thin
    # squiggle, a chunky marker over a broad stroke.
    "IconPencil": ('<path d="M98 14L114 30L64 80L44 88L50 68Z" stroke-width="7"/>'
                   '<path d="M50 68L64 80" stroke-width="5"/>'
                   '<path d="M14 110Q26 92 40 104T68 104" stroke-width="4"/>'),
    "IconMarker": ('<path d="M86 10L118 42L78 82L46 50Z" stroke-width="8"/>'
                   '<path d="M46 50L36 72L56 92L78 82" fill="#5a4334" stroke-width="8"/>'
                   '<path d="M14 108Q34 92 60 106" stroke-width="16"/>'),
    # The drag tutorial's pointing hand, tilted a little: the index finger points up beside the
    # thumb, the other fingers curled; the fingertip is near the top left (47, 12).
    "IconHand": ('<g transform="rotate(-12 64 64)">'
                 '<rect x="40" y="58" width="62" height="54" rx="20" fill="#fff8ee" stroke-width="7"/>'
                 '<path d="M44 84Q26 78 22 90Q26 102 48 106" fill="#fff8ee" stroke-width="7"/>'
                 '<rect x="60" y="50" width="20" height="26" rx="10" fill="#fff8ee" stroke-width="6"/>'
                 '<rect x="80" y="54" width="20" height="24" rx="10" fill="#fff8ee" stroke-width="6"/>'
                 '<rect x="40" y="10" width="21" height="66" rx="10.5" fill="#fff8ee" stroke-width="7"/>'
                 '</g>'),
    "IconVideo": ('<rect x="16" y="30" width="96" height="68" rx="14"/>'
                  '<path d="M56 48L80 64L56 80Z" fill="#5a4334" stroke-width="6"/>'
                  '<path d="M32 30V22M52 30V22M76 30V22M96 30V22" stroke-width="6"/>'),
}


def toggle(on):
    """200 x 100 switch; the on state carries a check mark on its knob."""
    defs = shadow_filter(3, 3, 0.3, "s")
    track = "#9edfa8" if on else "#ddd6cf"
    edge = "#6fc081" if on else "#bdb4aa"
    kx = 150 if on else 50
    body = (f'<rect x="6" y="10" width="188" height="80" rx="40" fill="{track}" stroke="{edge}" stroke-width="4"/>'
            f'<circle cx="{kx}" cy="50" r="32" fill="#fffaf2" filter="url(#s)"/>'
            f'<circle cx="{kx}" cy="50" r="32" fill="#fffaf2" stroke="{edge}" stroke-width="3"/>')
    if on:
        body += (f'<path d="M{kx - 15} 51L{kx - 4} 62L{kx + 16} 40" fill="none" stroke="#4f9a60" stroke-width="8" '
                 f'stroke-linecap="round" stroke-linejoin="round"/>')
    return document(200, 100, body, defs)


def dot(active):
    if active:
        body = '<circle cx="20" cy="20" r="15" fill="#f4879b" stroke="#fffaf0" stroke-width="4"/>'
    else:
        body = '<circle cx="20" cy="20" r="10" fill="#dccbb8"/>'
    return document(40, 40, body)


def gauge():
    """600 x 60 track; GaugeFill covers exactly the inner groove (x 12..588, y 12..48)."""
    body = ('<rect x="2" y="2" width="596" height="56" rx="28" fill="#fffaf0" stroke="#e3cfb6" stroke-width="4"/>'
            '<rect x="12" y="12" width="576" height="36" rx="18" fill="#f0e4d4"/>'
            '<path d="M24 18H576" stroke="#e3d3bf" stroke-width="4" stroke-linecap="round"/>')
    return document(600, 60, body)


def gauge_fill():
    defs = ('<linearGradient id="f" x1="0" y1="0" x2="1" y2="0"><stop offset="0" stop-color="#f9a8c0"/>'
            '<stop offset="1" stop-color="#ffd45e"/></linearGradient>'
            '<pattern id="st" width="28" height="36" patternUnits="userSpaceOnUse" patternTransform="skewX(-30)">'
            '<rect width="12" height="36" fill="#ffffff" opacity="0.22"/></pattern>'
            '<clipPath id="c"><rect x="12" y="12" width="576" height="36" rx="18"/></clipPath>')
    body = ('<g clip-path="url(#c)"><rect x="12" y="12" width="576" height="36" fill="url(#f)"/>'
            '<rect x="12" y="12" width="576" height="36" fill="url(#st)"/>'
            '<path d="M12 20H588" stroke="#ffffff" stroke-width="5" opacity="0.45"/></g>')
    return document(600, 60, body, defs)


def pen_marker():
    """96 x 96 fountain-pen nib pointing down; its tip is the bottom centre (48, 92)."""
    defs = shadow_filter(2.5, 2, 0.3, "s")
    nib = "M48 92L24 46Q22 30 36 18L60 18Q74 30 72 46Z"
    body = (f'<path d="{nib}" fill="#ffd45e" filter="url(#s)"/>'
            f'<path d="{nib}" fill="#ffd45e" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>'
            f'<path d="M48 88V52" stroke="{INK}" stroke-width="4" stroke-linecap="round"/>'
            f'<circle cx="48" cy="46" r="7" fill="#fffaf0" stroke="{INK}" stroke-width="4"/>'
            f'<rect x="30" y="6" width="36" height="16" rx="5" fill="#f4879b" stroke="{INK}" stroke-width="4"/>')
    return document(96, 96, body, defs)


def swatch():
    defs = shadow_filter(2.5, 3, 0.3, "s")
    body = ('<circle cx="48" cy="46" r="38" fill="#ffffff" filter="url(#s)"/>'
            '<circle cx="48" cy="46" r="38" fill="#ffffff"/>'
            '<circle cx="48" cy="46" r="36.5" fill="none" stroke="#e4e4e4" stroke-width="3"/>')
    return document(96, 96, body, defs)


def swatch_ring():
    body = (f'<circle cx="48" cy="46" r="44" fill="none" stroke="#ffffff" stroke-width="7"/>'
            f'<circle cx="48" cy="46" r="44" fill="none" stroke="{INK}" stroke-width="4"/>')
    return document(96, 96, body)


def stage_card(locked):
    """300 x 360 stage button: a picture window above and a plain strip below for the label."""
    defs = shadow_filter(6, 6, 0.25, "s") + ('<pattern id="tape" width="14" height="14" patternUnits="userSpaceOnUse" '
                                            'patternTransform="rotate(45)"><rect width="14" height="14" '
                                            'fill="#fde2ea"/><rect width="7" height="14" fill="#f9c0d2"/></pattern>')
    face, window, edge = ("#ece7e1", "#d9d2ca", "#cfc6bb") if locked else (CREAM, "#f3e8d6", "#f0dcc0")
    body = (f'<rect x="14" y="12" width="272" height="328" rx="34" fill="{face}" filter="url(#s)"/>'
            f'<rect x="14" y="12" width="272" height="328" rx="34" fill="{face}" stroke="{edge}" stroke-width="4"/>'
            f'<rect x="34" y="36" width="232" height="212" rx="22" fill="{window}"/>'
            f'<rect x="34" y="36" width="232" height="212" rx="22" fill="none" stroke="{edge}" stroke-width="3" '
            f'stroke-dasharray="10 8"/>')
    if locked:
        body += ('<g transform="translate(86 78)" fill="none" stroke="#9b9087" stroke-width="10" '
                 'stroke-linecap="round" stroke-linejoin="round"><path d="M42 58V44Q42 22 64 22Q86 22 86 44V58"/>'
                 '<rect x="28" y="56" width="72" height="52" rx="14" fill="#9b9087"/>'
                 '<circle cx="64" cy="80" r="6" fill="#ece7e1" stroke="none"/>'
                 '<path d="M64 82V94" stroke="#ece7e1" stroke-width="6"/></g>')
    else:
        body += '<path d="M112 4L188 4L194 26L106 26Z" fill="url(#tape)" opacity="0.95"/>'
    return document(300, 360, body, defs)


def star_sprite():
    defs = shadow_filter(3, 3, 0.25, "s")
    pts = _star_points(64, 68, 56, 28)
    inner = _star_points(64, 68, 40, 20)
    body = (f'<polygon points="{pts}" fill="#ffd45e" stroke="#ffd45e" stroke-width="10" stroke-linejoin="round" '
            f'filter="url(#s)"/>'
            f'<polygon points="{pts}" fill="#ffd45e" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>'
            f'<polygon points="{inner}" fill="#ffe58f" stroke="none"/>'
            f'<path d="M44 52L54 46" stroke="#fffaf0" stroke-width="6" stroke-linecap="round"/>')
    return document(128, 128, body, defs)


def loading():
    """256 x 256 ring of dots that grow around the circle, so any rotation reads as motion."""
    colours = ["#f4879b", "#ffd45e", "#9edfa8", "#9fd3f0", "#c4a6f2", "#f9afc6", "#ffb36b", "#8fe0c4"]
    body = []
    for i in range(8):
        a = math.radians(-90 + i * 45)
        r = 10 + i * 2.6
        body.append(f'<circle cx="{num(128 + 90 * math.cos(a))}" cy="{num(128 + 90 * math.sin(a))}" r="{num(r)}" '
                    f'fill="{colours[i]}" stroke="{INK}" stroke-width="4"/>')
    body.append(f'<circle cx="128" cy="128" r="40" fill="#fffaf0" stroke="{INK}" stroke-width="5"/>')
    body.append(f'<path d="M128 148C108 134 104 116 116 110Q124 106 128 116Q132 106 140 110C152 116 148 134 128 148Z" '
                f'fill="#f4879b" stroke="{INK}" stroke-width="4" stroke-linejoin="round"/>')
    return document(256, 256, "".join(body))


def circle_sprite():
    defs = ('<radialGradient id="c"><stop offset="0.9" stop-color="#fff" stop-opacity="1"/>'
            '<stop offset="1" stop-color="#fff" stop-opacity="0"/></radialGradient>')
    return document(64, 64, '<circle cx="32" cy="32" r="32" fill="url(#c)"/>', defs)


def square_sprite():
    return document(8, 8, '<rect width="8" height="8" fill="#fff"/>')


def sprites():
    out = [(f"UI/{name}", button(*colours)) for name, colours in BUTTONS.items()]
    out += [("UI/Panel", panel()), ("UI/Round", round_button())]
    out += [(f"UI/{name}", _icon(inner)) for name, inner in ICONS.items()]
    out += [("UI/ToggleOff", toggle(False)), ("UI/ToggleOn", toggle(True)),
            ("UI/Dot", dot(False)), ("UI/DotActive", dot(True)),
            ("UI/Gauge", gauge()), ("UI/GaugeFill", gauge_fill()),
            ("UI/PenMarker", pen_marker()), ("UI/Swatch", swatch()), ("UI/SwatchRing", swatch_ring()),
            ("UI/StageCard", stage_card(False)), ("UI/StageLocked", stage_card(True)),
            ("UI/Star", star_sprite()), ("UI/Loading", loading()),
            ("UI/Circle", circle_sprite()), ("UI/Square", square_sprite())]
    return out
