"""Everything the art build makes: the stage sticker sets and the other sprites."""

import importlib

from . import deco, diary, effects, environment, ui

UI_INK = "#5a4334"
STAGE_MODULES = ["stage1_picnic", "stage2_garden", "stage3_ocean", "stage4_space", "stage5_pets",
                 "stage6_bakery", "stage7_music", "stage8_winter", "stage9_birthday"]


class Stage:
    def __init__(self, number, module):
        self.number = number
        self.theme = module.THEME
        self.palette = module.PALETTE
        self.stickers = module.STICKERS


def stages():
    return [Stage(i + 1, importlib.import_module(f".{m}", __package__)) for i, m in enumerate(STAGE_MODULES)]


def sprites():
    out = [
        ("Diary/Page", diary.page()),
        ("Diary/Cover", diary.cover()),
        ("Diary/PencilCase", diary.pencil_case()),
    ]
    for st in stages():
        out.append((f"Diary/Deco{st.number}", deco.overlay(st.number, st.palette["ink"])[0]))
    out += [
        ("Environment/Desk", environment.desk()),
        ("Environment/Mug", environment.mug()),
        ("Environment/Plant", environment.plant()),
        ("Environment/Books", environment.books()),
        ("Environment/Pencils", environment.pencils()),
        ("Environment/Lamp", environment.lamp()),
    ]
    out += ui.sprites()
    out += [
        ("UI/Logo", effects.logo()),
        ("VFX/Sparkle", effects.sparkle()),
        ("VFX/Confetti", effects.confetti()),
        ("VFX/Glow", effects.glow()),
        ("VFX/MusicBar", effects.music_bar()),
        ("Drawing/Brush", effects.brush()),
    ]
    return out


def decor():
    """Collider rectangles of the printed decorations: centre x, y and size w, h in page units, with
    the origin at the page centre and y up."""
    x0, y0, x1, y1 = deco.CLEAR
    unit = deco.PPU
    return {
        "pageSize": [deco.PAGE_W / unit, deco.PAGE_H / unit],
        "pixelsPerUnit": unit,
        "clearArea": {"x": (x0 + x1 - deco.PAGE_W) / 2 / unit, "y": (deco.PAGE_H - y0 - y1) / 2 / unit,
                      "w": (x1 - x0) / unit, "h": (y1 - y0) / unit},
        "binding": {"x": round((diary.BINDING[0] + diary.BINDING[2] - deco.PAGE_W) / 2 / unit, 3), "y": 0.0,
                    "w": round((diary.BINDING[2] - diary.BINDING[0]) / unit, 3), "h": deco.PAGE_H / unit},
        "stages": [{"stage": st.number, "sprite": f"Sprites/Diary/Deco{st.number}",
                    "rects": deco.overlay(st.number, st.palette["ink"])[1]} for st in stages()],
    }


SIZES = {
    "Diary/Page": (700, 1000), "Diary/Cover": (700, 1000), "Diary/PencilCase": (800, 260),
    "Environment/Desk": (1024, 1024), "Environment/Mug": (256, 256), "Environment/Plant": (384, 384),
    "Environment/Books": (512, 512), "Environment/Pencils": (384, 256), "Environment/Lamp": (512, 512),
    "UI/Button": (360, 140), "UI/ButtonGreen": (360, 140), "UI/ButtonPink": (360, 140), "UI/ButtonGray": (360, 140),
    "UI/Panel": (600, 600), "UI/Round": (160, 160), "UI/ToggleOff": (200, 100), "UI/ToggleOn": (200, 100),
    "UI/Dot": (40, 40), "UI/DotActive": (40, 40), "UI/Logo": (900, 360), "UI/Gauge": (600, 60),
    "UI/GaugeFill": (600, 60), "UI/PenMarker": (96, 96), "UI/Swatch": (96, 96), "UI/SwatchRing": (96, 96),
    "UI/StageCard": (300, 360), "UI/StageLocked": (300, 360), "UI/Star": (128, 128), "UI/Loading": (256, 256),
    "UI/Circle": (64, 64), "UI/Square": (8, 8),
    "VFX/Sparkle": (64, 64), "VFX/Confetti": (32, 32), "VFX/Glow": (128, 128), "VFX/MusicBar": (48, 192), "Drawing/Brush": (64, 64),
}


def expected_size(rel):
    """The pixel size a sprite must have (rel is its path under assets/Sprites, with .png)."""
    key = rel[:-4]
    if key.startswith("Stickers/"):
        return (256, 256)
    if key.startswith("Diary/Deco"):
        return (700, 1000)
    if key.startswith("UI/Icon"):
        return (128, 128)
    if key not in SIZES:
        raise ValueError(f"no size is set for {rel}")
    return SIZES[key]
