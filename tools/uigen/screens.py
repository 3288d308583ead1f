"""The thirteen screen templates of the game and their animator states.

Each builder returns {store path: JSON value}. Every widget that a screen component binds is named
after the field it is bound to (array fields: the field name and the index), so the end-to-end
harness can press it by name.
"""
from tools.uigen.kit import (
    BACKDROP, BOTTOM, PANEL_BORDER, RING_BORDER, CENTRE, CREAM, FONT, GOLD, INK, LILAC, MINT, PAPER, PEACH,
    PINK, ROSE, SKY, TOP, Animation, Component, Node, alpha_of, band, button, colour, fill, icon,
    icon_and_label, image, label, panel, pill, rect, ribbon, round_button, stretch, switch)

UI = "Prefabs/UI/"
ANIM = "Animations/UI/"

# Line colours of the drawing phase (materials Draw0..Draw3) and the paints of the filling phase.
# No paint is pure white: a filling is measured by counting the exactly-white pixels left.
DRAW_INKS = ["#4a3428ff", "#e0506eff", "#3f7fd0ff", "#3a9a5bff"]
FILL_PAINTS = ["#f4879bff", "#ffd45eff", "#8fd9a8ff", "#8fc8f0ff"]
# The height a banner advertisement takes at the bottom of the screen during play (reference
# pixels); the HUD's trays and buttons sit above it.
BANNER = 140
# The HUD's top bar, and the row under it where the tutorial hints show (reference pixels from the
# top): the game frames the page and the pencil case between this row and the banner's strip, so a
# hint never covers a sticker or the page.
TOP_BAR = 280
HINT_ROW = (215, 170)
SWITCHES = [("sound", "Sound", "SOUND"), ("music", "Music", "MUSIC"), ("vibrate", "Vibrate", "VIBRATE")]


def animator(name, default=None):
    fields = {"animation": "@" + ANIM + name, "unscaledTime": True}
    if default:
        fields["defaultState"] = default
    return Component("Animator", **fields)


def backdrop_blobs():
    """Soft pastel circles that keep a plain paper background from looking empty."""
    spots = [((-430, 780), 560, ROSE), ((440, 620), 300, MINT), ((470, -760), 680, SKY), ((-470, -430), 320, GOLD),
             ((-300, 80), 120, LILAC), ((380, 60), 90, PEACH)]
    return [image("Blob%d" % i, "UI/Circle", rect((size, size), pos), colour(tint, 0.32))
            for i, (pos, size, tint) in enumerate(spots)]


def dimmer(name="Dimmer", tint=BACKDROP):
    """A full-screen shade that also keeps presses from reaching what lies under it."""
    return fill(name, tint, raycast=True)


def pop_in(state, nodes, start=0.0, step=0.06, length=0.3, low=0.85):
    for i, node in enumerate(nodes):
        t = start + i * step
        state.scale(node, [(0, low), (t, low, "outBack"), (t + length, 1)])


# --- Loading -------------------------------------------------------------------------------------

def loading():
    # Left-aligned from where the bare word starts centred, so the growing dots do not shift it.
    word = FONT.width("LOADING", 64)
    caption = label("loading", "LOADING", 64, (-word / 2, -470), (word + 160, 100), align="MIDDLE_LEFT",
                    pivot=(0, 0.5))
    background = fill("Background", PAPER, raycast=True)
    background.add(*backdrop_blobs())
    logo = image("Logo", "UI/Logo", rect((900, 360), (0, 300)))
    spinner = Node("Spinner", rect((220, 220), (0, -250)),
                   [Component("Image", sprite="@Sprites/UI/Loading", raycastTarget=False), animator("Spinner", "Spin")])
    root = Node("Loading", stretch(), [Component("UILoading", loading=caption.ref()), animator("Loading")],
                [background, logo, spinner, caption])
    anim = Animation(root)
    close = anim.state("Close", 0.6)
    close.fade(background, 0.15, 0.6, 1, 0)
    close.scale(logo, [(0, 1, "inQuad"), (0.45, 1.12)]).alpha(logo, [(0, 1, "inQuad"), (0.45, 0)])
    close.alpha(spinner, [(0, 1), (0.3, 0)]).alpha(caption, [(0, 1), (0.3, 0)])
    spin = Animation(spinner)
    spin.state("Spin", 1.6, loop=True).track(spinner, "rotation", [(0, [0, 0, 0]), (1.6, [0, 0, -360])])
    return {UI + "Loading.json": root.to_json(), ANIM + "Loading.json": anim.to_json(),
            ANIM + "Spinner.json": spin.to_json()}


# --- Menu ----------------------------------------------------------------------------------------

def menu():
    # No backdrop: the desk and the closed diary show between the logo and the buttons.
    logo = Node("Logo", rect((900, 360)), [Component("Image", sprite="@Sprites/UI/Logo", raycastTarget=False),
                                           animator("Float", "Float")])
    holder = Node("LogoHolder", rect((900, 360)), children=[logo])
    header = Node("Header", rect((1080, 520), (0, -300), TOP), children=[holder])
    play = button("play", "green", rect((680, 190), (0, 185)), "Play", "PLAY", 88, 112)
    stages = button("stageSelect", "blue", rect((480, 160), (-255, -45)), "Star", "STAGES", 54, 80)
    settings = button("setting", "pink", rect((480, 160), (255, -45)), "Settings", "SETTINGS", 52, 80)
    album = button("album", "blue", rect((480, 150), (0, -230)), "Album", "ALBUM", 54, 80)
    buttons = Node("Buttons", rect((1080, 620), (0, 360), BOTTOM), children=[play, stages, settings, album])
    root = Node("Menu", stretch(),
                [Component("UIMenu", setting=settings.ref(), play=play.ref(), stageSelect=stages.ref(),
                           album=album.ref()),
                 animator("Menu", "Open")], [header, buttons])
    anim = Animation(root)
    opening = anim.state("Open", 0.6)
    opening.track(holder, "position", [(0, [0, 420, 0], "outBack"), (0.5, [0, 0, 0])])
    opening.alpha(logo, [(0, 0), (0.2, 1)]).scale(buttons, [(0, 1)])
    pop_in(opening, [play, stages, settings, album], 0.1, 0.08)
    opening.fade(buttons, 0, 0.2, 0, 1)
    close = anim.state("Close", 0.3)
    close.track(holder, "position", [(0, [0, 0, 0], "inQuad"), (0.3, [0, 480, 0])])
    close.alpha(logo, [(0, 1), (0.3, 0)])
    close.scale(buttons, [(0, 1, "inQuad"), (0.3, 0.7)]).fade(buttons, 0, 0.3, 1, 0, "inQuad")
    float_ = Animation(logo)
    float_.state("Float", 3.0, loop=True).scale(
        logo, [(0, 1, "inOutQuad"), (1.5, 1.035, "inOutQuad"), (3.0, 1)]).track(
        logo, "rotation", [(0, [0, 0, -1.5], "inOutQuad"), (1.5, [0, 0, 1.5], "inOutQuad"), (3.0, [0, 0, -1.5])])
    return {UI + "Menu.json": root.to_json(), ANIM + "Menu.json": anim.to_json(), ANIM + "Float.json": float_.to_json()}


# --- Settings and Pause --------------------------------------------------------------------------

def switch_rows(y0, step):
    """The sound, music and vibration rows; returns the rows and the ToggleData records."""
    rows, data = [], []
    for i, (name, icon_name, caption) in enumerate(SWITCHES):
        toggle = switch(name)
        toggle.rect = rect((176, 100), (262, 0))
        knob, tick = toggle.children[1], toggle.children[1].children[0]
        row = Node("Row%d" % i, rect((760, 150), (0, y0 - i * step)))
        row.add(pill("Strip", stretch(), "#f6e8d4ff"),
                image("Badge", "UI/Circle", rect((112, 112), (-304, 0)), CREAM),
                icon("Icon", icon_name, 76, (-304, 0)),
                label("Label", caption, 54, (-220, 0), (300, 80), align="MIDDLE_LEFT", pivot=(0, 0.5)),
                toggle)
        rows.append(row)
        data.append({"handle": knob.ref(name + "Knob"), "handleOn": tick.ref(name + "Tick"), "toggle": toggle.ref()})
    return rows, data


def window_states(anim, shade, window, close_length, skip=()):
    opening = anim.state("Open", 0.35)
    opening.alpha(shade, [(0, 0), (0.2, 0.6)])
    opening.scale(window, [(0, 0.82, "outBack"), (0.32, 1)])
    close = anim.state("Close", close_length)
    close.alpha(shade, [(0, 0.6), (close_length, 0)])
    close.scale(window, [(0, 1, "outQuad"), (0.1, 1.04, "inQuad"), (close_length * 0.8, 0)])


def settings():
    shade = dimmer()
    rows, data = switch_rows(255, 165)
    accept = button("accept", "green", rect((600, 170), (0, -300)), "Check", "OK", 72)
    window = Node("Window", rect((900, 1000), (0, 20)), children=[
        panel("Panel", stretch()), ribbon("Ribbon", "SETTINGS", 580, (0, 496))] + rows + [accept])
    root = Node("Settings", stretch(), [animator("Settings", "Open")], [shade, window])
    root.components.insert(0, Component("UISettings", anim=root.ref("settingsRoot"), accept=accept.ref(),
                                        toggleData=data))
    anim = Animation(root)
    window_states(anim, shade, window, 0.5)
    return {UI + "Settings.json": root.to_json(), ANIM + "Settings.json": anim.to_json()}


def pause():
    shade = dimmer()
    rows, data = switch_rows(320, 165)
    resume = button("resume", "green", rect((620, 170), (0, -210)), "Play", "RESUME", 68)
    home = button("home", "pink", rect((620, 150), (0, -395)), "Home", "HOME", 60)
    window = Node("Window", rect((900, 1160), (0, 0)), children=[
        panel("Panel", stretch()), ribbon("Ribbon", "PAUSED", 520, (0, 576))] + rows + [resume, home])
    root = Node("Pause", stretch(), [animator("Pause", "Open")], [shade, window])
    root.components.insert(0, Component("UIPause", anim=root.ref("pauseRoot"), resume=resume.ref(),
                                        home=home.ref(), toggleData=data))
    anim = Animation(root)
    window_states(anim, shade, window, 0.5)
    return {UI + "Pause.json": root.to_json(), ANIM + "Pause.json": anim.to_json()}


# --- Leave ---------------------------------------------------------------------------------------

def leave():
    shade = dimmer()
    cancel = button("cancel", "green", rect((370, 160), (-200, -165)), "Back", "STAY", 60)
    confirm = button("confirm", "pink", rect((370, 160), (200, -165)), "Close", "LEAVE", 60)
    window = Node("Window", rect((880, 700), (0, 40)), children=[
        panel("Panel", stretch()),
        image("Badge", "UI/Circle", rect((150, 150), (0, 350)), ROSE), icon("Icon", "Home", 92, (0, 352)),
        label("Title", "Leave the game?", 70, (0, 150), (760, 100)),
        label("Message", "Your diary will wait for you.", 44, (0, 55), (760, 70), color=colour(INK, 0.75)),
        cancel, confirm])
    root = Node("Leave", stretch(), [Component("UILeave", cancel=cancel.ref(), confirm=confirm.ref()),
                                     animator("Leave", "Open")], [shade, window])
    anim = Animation(root)
    window_states(anim, shade, window, 0.3)
    return {UI + "Leave.json": root.to_json(), ANIM + "Leave.json": anim.to_json()}


# --- Transition and Raycast ----------------------------------------------------------------------

def transition():
    """The diary paper with its pastel blobs and three hopping stickers: while a level loads behind
    it the screen is never one flat colour and something always moves. The transition fades every
    picture on the paper with the paper itself."""
    background = fill("Background", colour(PAPER, 0), raycast=True)
    background.add(*backdrop_blobs())
    logo = image("Logo", "UI/Logo", rect((720, 288), (0, 140)))
    hops = [image("Hop%d" % i, "UI/Circle", rect((70, 70), (x, -170)), tint)
            for i, (x, tint) in enumerate([(-120, ROSE), (0, GOLD), (120, MINT)])]
    row = Node("Hops", rect((400, 200), (0, 0)), [animator("TransitionHops", "Hop")], hops)
    background.add(logo, row)
    root = Node("Transition", stretch(), [Component("UITransition", background=background.ref())], [background])
    hop = Animation(row)
    state = hop.state("Hop", 0.9, loop=True)
    for i, dot in enumerate(hops):
        t = 0.15 * i
        state.track(dot, "position", [(0, [dot.rect["anchoredPosition"][0], -170, 0]),
                                      (t, [dot.rect["anchoredPosition"][0], -170, 0], "outQuad"),
                                      (t + 0.2, [dot.rect["anchoredPosition"][0], -110, 0], "inQuad"),
                                      (t + 0.4, [dot.rect["anchoredPosition"][0], -170, 0]),
                                      (0.9, [dot.rect["anchoredPosition"][0], -170, 0])])
    return {UI + "Transition.json": root.to_json(), ANIM + "TransitionHops.json": hop.to_json()}


def raycast():
    root = Node("Raycast", stretch(), [Component("Image", color="#00000000", raycastTarget=True)])
    return {UI + "Raycast.json": root.to_json()}


# --- Stage select --------------------------------------------------------------------------------

CARD = (270, 324)  # the stage card sprite's 300 x 360 at 90 %


def stage_button():
    level_text = label("levelText", "1", 132, (0, 34), (220, 170))
    caption = label("caption", "STAGE", 38, (0, -104), (230, 60), color=colour(INK, 0.8))
    # The latest page the player made in the stage, as a small photo over the number.
    thumbnail = image("thumbnail", None, rect((150, 172)), "#ffffffff")
    number = label("thumbNumber", "1", 40, (-70, -82), (64, 56))
    photo = Node("thumbFrame", rect((166, 188), (0, 36), rotation=-3), active=False, children=[
        image("Shadow", "UI/Square", rect((166, 188), (4, -6)), "#5a433440"),
        image("Frame", "UI/Square", stretch(), "#ffffffff"), thumbnail,
        image("Badge", "UI/Circle", rect((66, 66), (-70, -82)), GOLD), number])
    card = Node("unlocked", rect(CARD), [Component("Image", sprite="@Sprites/UI/StageCard", raycastTarget=True),
                                         Component("Button")], [level_text, photo, caption])
    match_text = label("matchText", "100%", 34, (0, 0), (150, 50))
    match = Node("matchBadge", rect((150, 52), (0, -158)), active=False, children=[pill("Face", stretch(), GOLD),
                                                                                  match_text])
    completed = Node("completed", rect((104, 104), (104, 136), rotation=-12), active=False,
                     components=[Component("Image", sprite="@Sprites/UI/Star", raycastTarget=False)])
    locked = Node("locked", stretch(), [Component("Image", sprite="@Sprites/UI/StageLocked", raycastTarget=True)],
                  [label("Caption", "LOCKED", 36, (0, -104), (230, 60), color="#9b9087ff")])
    select = Node("selectPanel", stretch(), active=False, children=[
        image("Ring", "UI/SwatchRing", stretch(-16, -14, -16, -18), PINK, sliced=RING_BORDER),
        image("Badge", "UI/Circle", rect((84, 84), (-112, 138)), PINK),
        icon("Tick", "Check", 56, (-112, 138))])
    root = Node("StageButton", rect(CARD), [Component(
        "StageButton", level=1, levelText=level_text.ref(), unlocked=card.ref(), selectPanel=select.ref(),
        locked=locked.ref(), completed=completed.ref(), caption=caption.ref(), thumbFrame=photo.ref(),
        thumbnail=thumbnail.ref(), thumbNumber=number.ref(), matchBadge=match.ref(), matchText=match_text.ref())],
        [card, match, completed, locked, select])
    return {UI + "StageButton.json": root.to_json()}


def stage_select():
    background = fill("Background", PAPER, raycast=True)
    background.add(*backdrop_blobs())
    back = round_button("mainMenu", rect((150, 150), (-420, 0)), "Back")
    album = round_button("album", rect((150, 150), (420, 0)), "Album")
    header = Node("Header", rect((1080, 200), (0, -150), TOP), children=[
        back, label("Title", "STAGES", 100), album])
    grid = Node("panelStage", rect((920, 1070), (0, 0)),
                [Component("GridLayout", cellSize=list(CARD), spacing=[42, 49], columns=3)])
    board = Node("Board", rect((1010, 1190), (0, 30)), children=[panel("Panel", stretch()), grid])
    play = button("playGame", "green", rect((680, 190), (0, 230), BOTTOM), "Play", "PLAY", 88, 112)
    content = Node("Content", stretch(), children=[header, board, play])
    root = Node("StageSelect", stretch(), [animator("StageSelect", "Open")], [background, content])
    root.components.insert(0, Component("UIStageSelect", anim=root.ref("stageSelectRoot"), mainMenu=back.ref(),
                                        playGame=play.ref(), album=album.ref(),
                                        stageData=[{"panelStage": grid.ref()}]))
    anim = Animation(root)
    opening = anim.state("Open", 0.4)
    opening.fade(background, 0, 0.2, 0, 1)
    opening.track(content, "position", [(0, [0, -160, 0], "outCubic"), (0.35, [0, 0, 0])])
    close = anim.state("Close", 0.34)
    close.fade(background, 0.1, 0.34, 1, 0)
    close.track(content, "position", [(0, [0, 0, 0], "inCubic"), (0.3, [0, -2100, 0])])
    return {UI + "StageSelect.json": root.to_json(), ANIM + "StageSelect.json": anim.to_json()}


# --- Album ---------------------------------------------------------------------------------------

def album():
    background = fill("Background", PAPER, raycast=True)
    background.add(*backdrop_blobs())
    back = round_button("back", rect((150, 150), (-420, 0)), "Back")
    header = Node("Header", rect((1080, 200), (0, -150), TOP), children=[back, label("Title", "ALBUM", 100)])
    prev_stage = round_button("prevStage", rect((130, 130), (-380, 0)), "Back")
    next_stage = round_button("nextStage", rect((130, 130), (380, 0)), "Next")
    stage_title = label("stageTitle", "STAGE 1", 72, (0, 22), (560, 100))
    progress = label("progressText", "0/3 PAGES", 42, (0, -44), (560, 64), color=colour(INK, 0.75))
    stages = Node("StageRow", rect((1080, 160), (0, -360), TOP), children=[prev_stage, stage_title, progress,
                                                                            next_stage])
    slots, records = [], []
    # The slots, tilted, stay inside the panel's border with their caption bands (the board is
    # 1160 tall and its border line about 40 in).
    for i, (x, y) in enumerate([(-232, 262), (232, 262), (-232, -262), (232, -262)]):
        picture = image("picture%d" % i, None, rect((372, 414), (0, 30)), "#ffffffff")
        caption = label("caption%d" % i, "PAGE %d" % (i + 1) if i < 3 else "BONUS", 42, (0, -216), (400, 64))
        slot = Node("slot%d" % i, rect((424, 510), (x, y), rotation=(-2, 1.5, 1, -1.5)[i]),
                    [Component("Image", sprite="@Sprites/UI/Square", color="#fffaf0ff", raycastTarget=True),
                     Component("Button", pressedScale=0.96, disabledColor="#ffffffff")],
                    [fill("Paper", "#efe2cfff", rect_=rect((372, 414), (0, 30))), picture, caption])
        slots.append(slot)
        records.append({"button": slot.ref(), "picture": picture.ref(), "caption": caption.ref()})
    board = Node("Board", rect((1010, 1160), (0, -110)), children=[panel("Panel", stretch())] + slots)
    content = Node("Content", stretch(), children=[header, stages, board])

    shade = dimmer("Shade", "#2b1d14d8")
    big = image("viewerImage", None, rect((860, 1080), (0, 110)), "#ffffffff")
    frame = image("Frame", "UI/Square", rect((900, 1120), (0, 110)), "#fffaf0ff")
    viewer_caption = label("viewerCaption", "STAGE 1  PAGE 1", 52, (0, -500), (900, 80), color=CREAM)
    share = button("share", "green", rect((420, 160), (-230, -650)), "Share", "SHARE", 60)
    close = button("closeViewer", "pink", rect((420, 160), (230, -650)), "Close", "CLOSE", 60)
    viewer = Node("viewer", stretch(), active=False, children=[shade, frame, big, viewer_caption, share, close])
    root = Node("Album", stretch(), [animator("Album", "Open")], [background, content, viewer])
    root.components.insert(0, Component(
        "UIAlbum", anim=root.ref("albumRoot"), back=back.ref(), prevStage=prev_stage.ref(),
        nextStage=next_stage.ref(), share=share.ref(), closeViewer=close.ref(), stageTitle=stage_title.ref(),
        progressText=progress.ref(), viewerCaption=viewer_caption.ref(), slots=records, viewer=viewer.ref(),
        viewerImage=big.ref()))
    anim = Animation(root)
    opening = anim.state("Open", 0.4)
    opening.fade(background, 0, 0.2, 0, 1)
    opening.track(content, "position", [(0, [0, -160, 0], "outCubic"), (0.35, [0, 0, 0])])
    pop_in(opening, slots, 0.08, 0.06)
    return {UI + "Album.json": root.to_json(), ANIM + "Album.json": anim.to_json()}


# --- Result --------------------------------------------------------------------------------------

def stars_row(y, sizes=(96, 128, 96), spread=150, lift=22, color="#ffffffff"):
    """Three stars, the middle one bigger and higher, the outer ones tilted outwards."""
    places = [(-spread, 0, 12), (0, lift, 0), (spread, 0, -12)]
    return [image("Star%d" % i, "UI/Star", rect((size, size), (x, y + dy), rotation=tilt), color)
            for i, (size, (x, dy, tilt)) in enumerate(zip(sizes, places))]


def compare_frame(name, image_name, caption, tab_colour, x, tilt, width):
    """A tilted photo frame around a picture of the page's shape (7 by 10), its caption on a tab."""
    picture_w = width - 72
    picture_h = round(picture_w * 10 / 7)
    height = picture_h + 150
    picture = image(image_name, None, rect((picture_w, picture_h), (0, 40)), "#ffffffff")
    return Node(name, rect((width, height), (x, 0), rotation=tilt), children=[
        panel("Panel", stretch(), raycast=False), picture,
        pill("Tab", rect((250, 80), (0, -height / 2 + 20)), tab_colour),
        label("Label", caption, 40, (0, -height / 2 + 20))])


def result():
    shade = dimmer("dimmer")
    stars = stars_row(30)
    title = label("Title", "PAGE COMPLETE!", 84, (0, -80), (1000, 120), color=CREAM)
    header = Node("Header", rect((1080, 300), (0, -190), TOP), children=stars + [title])
    # A page of 50 % or less gets greyed stars and a gentler title instead.
    fail_stars = stars_row(30, color="#8a7a6cff")
    fail_title = label("Title", "SO CLOSE!", 84, (0, -80), (1000, 120), color=CREAM)
    fail_header = Node("FailHeader", rect((1080, 300), (0, -190), TOP), children=fail_stars + [fail_title],
                       active=False)
    # The player's page is the keepsake: the bigger picture, beside the smaller target (alone and
    # centred on a page without one).
    target = compare_frame("TargetFrame", "compareImage0", "TARGET", GOLD, -290, 4, 370)
    yours = compare_frame("YoursFrame", "compareImage1", "YOURS", MINT, 195, -2, 500)
    compare = Node("Compare", rect((1080, 880), (0, 200)), children=[target, yours])
    percentage = label("percentageText", "100% MATCH", 90, (0, 42), (820, 120))
    compliment = label("completeText", "Wow That's Amazing!!", 54, (0, -58), (820, 80), color="#c0516fff")
    complete = Node("completePanel", rect((1040, 460), (0, -390)),
                    [Component("Image", sprite="@Sprites/VFX/Glow", color=colour(GOLD, 0.9), raycastTarget=False)],
                    [panel("Plate", rect((880, 260)), raycast=False), percentage, compliment])
    next_ok = button("nextStage0", "green", rect((640, 180), (0, 210), BOTTOM), "Next", "CONTINUE", 66)
    watch = button("watchAds", "green", rect((880, 170), (0, 95)), "Video", "Watch an ad to retry", 50, 92)
    next_fail = button("nextStage1", "gray", rect((520, 140), (0, -100)), "Next", "CONTINUE", 52, 76)
    fail_panel = Node("failPanel", rect((1080, 420), (0, 225), BOTTOM), children=[watch, next_fail])
    # Beside the continue buttons (right of the wide retry offer's row): shares the player's page.
    share = round_button("share", rect((150, 150), (430, 150), BOTTOM), "Share")
    root = Node("Result", stretch(), [animator("Result", "Open")],
                [shade, header, fail_header, compare, complete, next_ok, fail_panel, share])
    root.components.insert(0, Component(
        "UIResult", nextStage=[next_ok.ref(), next_fail.ref()], watchAds=watch.ref(), completeText=compliment.ref(),
        percentageText=percentage.ref(), completePanel=complete.ref(), failPanel=fail_panel.ref(),
        successHeader=header.ref(), failHeader=fail_header.ref(),
        dimmerColor=["#2b1d1473", "#2b1d14d0"], dimmer=shade.ref(),
        compareImage=[target.children[1].ref(), yours.children[1].ref()], share=share.ref()))
    anim = Animation(root)
    opening = anim.state("Open", 0.8)
    for row, heading in ((stars, title), (fail_stars, fail_title)):
        for i, star in enumerate(row):
            t = 0.15 + i * 0.1
            opening.scale(star, [(0, 0), (t, 0, "outBack"), (t + 0.35, 1)])
        opening.scale(heading, [(0, 0.6, "outBack"), (0.35, 1)]).alpha(heading, [(0, 0), (0.2, 1)])
    opening.scale(target, [(0, 0.7, "outBack"), (0.4, 1)]).scale(yours, [(0, 0.7), (0.1, 0.7, "outBack"), (0.5, 1)])
    opening.scale(complete, [(0, 0.6), (0.25, 0.6, "outBack"), (0.6, 1)])
    pop_in(opening, [next_ok, watch, next_fail, share], 0.0, 0.05)
    return {UI + "Result.json": root.to_json(), ANIM + "Result.json": anim.to_json()}


FINAL_SHADE = "#2b1d14c0"


def final_result():
    shade = dimmer("Dimmer", FINAL_SHADE)
    glow = Node("Glow", rect((1000, 1000), (0, 380)),
                [Component("Image", sprite="@Sprites/VFX/Glow", color=colour(GOLD, 0.85), raycastTarget=False),
                 animator("Glow", "Pulse")])
    stars = [image("Star0", "UI/Star", rect((180, 180), (-230, 350), rotation=14)),
             image("Star1", "UI/Star", rect((250, 250), (0, 420))),
             image("Star2", "UI/Star", rect((180, 180), (230, 350), rotation=-14))]
    sparkle_spots = [((-400, 540), 80, GOLD), ((390, 600), 64, ROSE), ((-330, 80), 56, SKY), ((420, 150), 72, MINT),
                     ((-150, 660), 48, CREAM), ((170, 620), 40, LILAC)]
    sparkles = [image("Sparkle%d" % i, "VFX/Sparkle", rect((s, s), pos), tint)
                for i, (pos, s, tint) in enumerate(sparkle_spots)]
    dots = [image("Dot%d" % i, "UI/Circle", rect((s, s), pos), tint) for i, (pos, s, tint) in enumerate(
        [((-460, 320), 30, PINK), ((470, 380), 26, GOLD), ((-250, 750), 22, MINT), ((300, 780), 28, SKY),
         ((-470, -140), 24, LILAC), ((460, -90), 30, PEACH)])]
    title = label("Title", "STAGE CLEAR!", 112, (0, 120), (1040, 150), color=CREAM)
    message = label("completeText", "You Have Unlocked Stage 2", 62, (0, 0), (780, 190), wrap=True)
    plate = panel("Plate", rect((900, 280), (0, -160)), raycast=False).add(message)
    next_ = button("nextStage0", "green", rect((660, 190), (0, 300), BOTTOM), "Next", "NEXT", 80, 108)
    # The stage's pages as the player made them, side by side like photos on the table.
    photos = []
    for i, (x, tilt) in enumerate([(-250, 5), (0, -2), (250, -5)]):
        photo = Node("Photo%d" % i, rect((176, 210), (x, -440), rotation=tilt), active=False, children=[
            image("Frame", "UI/Square", stretch(), CREAM), image("stagePage%d" % i, None, rect((160, 194)))])
        photos.append(photo)
    root = Node("FinalResult", stretch(), [animator("FinalResult", "Open")],
                [shade, glow] + dots + sparkles + stars + [title, plate] + photos + [next_])
    root.components.insert(0, Component("UIResult", nextStage=[next_.ref()], completeText=message.ref(),
                                        stagePages=[p.children[1].ref() for p in photos]))
    anim = Animation(root)
    opening = anim.state("Open", 2.4, loop=False)
    opening.alpha(shade, [(0, 0), (0.25, alpha_of(FINAL_SHADE))])
    for i, star in enumerate([stars[0], stars[2], stars[1]]):
        t = 0.2 + i * 0.15
        opening.scale(star, [(0, 0), (t, 0, "outBack"), (t + 0.4, 1)])
    opening.scale(title, [(0, 0.5), (0.5, 0.5, "outBack"), (0.9, 1)]).alpha(title, [(0, 0), (0.5, 0), (0.7, 1)])
    opening.scale(plate, [(0, 0.8), (0.6, 0.8, "outBack"), (0.95, 1)]).fade(plate, 0.6, 0.8, 0, 1)
    for i, s in enumerate(sparkles + dots):
        t = 0.3 + 0.07 * i
        opening.scale(s, [(0, 0), (t, 0, "outBack"), (t + 0.4, 1)])
    pop_in(opening, [next_], 0.0)
    pop_in(opening, photos, 0.9, 0.12, 0.35, 0.0)
    pulse = Animation(glow)
    pulse.state("Pulse", 2.0, loop=True).scale(glow, [(0, 1, "inOutQuad"), (1.0, 1.1, "inOutQuad"), (2.0, 1)])
    return {UI + "FinalResult.json": root.to_json(), ANIM + "FinalResult.json": anim.to_json(),
            ANIM + "Glow.json": pulse.to_json()}


# --- Gameplay ------------------------------------------------------------------------------------

def check_mark(size):
    """What a selected colour or tool shows: a ring around it and a ticked badge (its first child)."""
    ring = size + 22
    badge = (size / 2 - 6, size / 2 - 6)
    return Node("Check", stretch(), children=[
        image("Ring", "UI/SwatchRing", rect((ring, ring), (0, -1)), "#ffffffff"),
        image("BadgeEdge", "UI/Circle", rect((62, 62), badge), INK),
        image("Badge", "UI/Circle", rect((54, 54), badge), MINT),
        icon("Tick", "Check", 42, badge)])


def colour_toggle(name, tint, x, group, on, size=128):
    toggle = Node(name, rect((size, size), (x, 0)), [
        Component("Image", sprite="@Sprites/UI/Swatch", color=tint, raycastTarget=True),
        Component("Toggle", isOn=on, group=group)])
    check = check_mark(size)
    check.active = on
    return toggle.add(check)


def tool_toggle(name, icon_name, x, group, on, size=128):
    toggle = Node(name, rect((size, size), (x, 0)), [
        Component("Image", sprite="@Sprites/UI/Round", color="#ffffffff", raycastTarget=True),
        Component("Toggle", isOn=on, group=group)])
    check = check_mark(size)
    check.active = on
    return toggle.add(check, icon("Icon", icon_name, 76, (0, 4)))


def hint_width(text, font_size=48):
    return FONT.width(text, font_size) + font_size * 0.3 + 84 + 110


def hint(name, text, pos, icon_name, pointer=None, anchor=CENTRE, font_size=48):
    """A tutorial bubble (inactive until the game shows it) that gently pulses; with a pointer, a
    round badge with an arrow that bobs along the way it points. Presses pass through it all."""
    width = hint_width(text, font_size)
    node = Node(name, rect((width, 150), pos, anchor), active=False,
                components=[animator("HintPointer" if pointer else "Hint", "Bob")])
    node.add(pill("Shadow", rect((width, 140), (0, -8)), "#5a433440"),
             pill("Bubble", rect((width, 140)), CREAM))
    node.add(*icon_and_label(0, icon_name, text, font_size, 84))
    if pointer:
        badge = Node("Pointer", rect((130, 130), pointer[0], rotation=pointer[1]), children=[
            image("Shadow", "UI/Circle", rect((130, 130), (0, -6)), "#5a433440"),
            image("Face", "UI/Circle", rect((130, 130)), GOLD),
            icon("Arrow", "Next", 90)])
        node.add(badge)
    return node


def gameplay():
    pause_button = round_button("pause", rect((150, 150), (110, -130), (0, 1)), "Pause")
    stage_text = label("stageText", "STAGE 1", 58, (0, 20), (400, 80))
    completion_text = label("completionText", "0%", 64, (0, 20), (400, 80), active=False)
    level_text = label("levelText", "1/3", 40, (0, -36), (300, 60), color=colour(INK, 0.7))
    title = Node("TitlePlate", rect((420, 150), (0, -130), TOP), children=[
        pill("Lip", rect((420, 146), (0, -6)), "#e6d6c2ff"), pill("Face", stretch(), CREAM),
        stage_text, completion_text, level_text])
    bonus = Node("bonusLevel", rect((260, 84), (0, -250), TOP), active=False, children=[
        pill("Face", stretch(), PINK)] + icon_and_label(0, "Star", "BONUS", 44, 52))
    matching = Node("matchingButton", rect((150, 150), (-110, -130), (1, 1)),
                    [Component("Image", sprite="@Sprites/UI/Round", color="#ffffffff", raycastTarget=True),
                     Component("Button")], active=False)
    matching.add(image("Card", "UI/StageCard", rect((76, 92), (0, 6), rotation=-6)),
                 icon("Star", "Star", 50, (24, -30)))
    top_bar = Node("TopBar", band(TOP_BAR, 0, 1), children=[pause_button, title, bonus, matching])

    draw_colours = Node("Colors", rect((600, 170), (-200, 0)), [Component("ToggleGroup")])
    draw_colours.add(*[colour_toggle("changeColor%d" % i, ink, -225 + 150 * i, "#Colors", i == 0)
                       for i, ink in enumerate(DRAW_INKS)])
    draw_colours.ref()
    tools = Node("Tools", rect((320, 170), (330, 0)), [Component("ToggleGroup")])
    tools.add(tool_toggle("changeType0", "Pencil", -80, "#Tools", True),
              tool_toggle("changeType1", "Marker", 80, "#Tools", False))
    tools.ref()
    draw_panel = Node("drawPanel", rect((1040, 220), (0, BANNER + 24), BOTTOM, BOTTOM), active=False, children=[
        panel("Tray", stretch()), fill("Divider", "#eccba6ff", rect_=rect((6, 120), (130, 0))), draw_colours, tools])
    done = button("goToResult", "green", rect((400, 160), (290, BANNER + 270), BOTTOM, BOTTOM), "Check", "DONE", 64,
                  active=False)

    fill_colours = Node("FillColors", rect((600, 170)), [Component("ToggleGroup")])
    fill_colours.add(*[colour_toggle("changeFillColor%d" % i, paint, -225 + 150 * i, "#FillColors", i == 0)
                       for i, paint in enumerate(FILL_PAINTS)])
    fill_colours.ref()
    fill_panel = Node("fillPanel", rect((760, 220), (0, BANNER + 24), BOTTOM, BOTTOM), active=False, children=[
        panel("Tray", stretch()), fill_colours])

    # Every hint shows in the row under the top bar, which the page is framed below; a hand shows
    # the way from the pencil case to the spot (its fingertip is the image's pivot).
    tutorial_control = hint("tutorialControl", "Drag the sticker onto the page!", (0, 0), "Star")
    hand = image("TutorialHand", "UI/IconHand", rect((150, 150), pivot=(0.31, 0.9)), active=False)
    ghost = image("TutorialGhost", None, rect((200, 200)), "#ffffff00", active=False)
    tutorial_control.components.append(Component("TutorialHand", hand=hand.ref(), ghost=ghost.ref()))
    # At the row's right end, its arrow under the target button, pointing up at it.
    matching_width = hint_width("Match the picture!")
    tutorial_matching = hint("tutorialMatching", "Match the picture!", (-230 - matching_width / 2, 0), "Star",
                             ((matching_width / 2 + 95, 0), 90), (1, 0.5))
    tutorial_draw = hint("tutorialDraw", "Draw on the page!", (0, 0), "Pencil")
    tutorial_fill = hint("tutorialFill", "Hold on the shape to colour it!", (0, 0), "Brush")
    hint_row = Node("HintRow", band(HINT_ROW[1], HINT_ROW[0], 1), children=[tutorial_control, tutorial_draw,
                                                                             tutorial_fill])
    matching_row = Node("MatchingHintRow", band(HINT_ROW[1], HINT_ROW[0], 1), children=[tutorial_matching])
    # Where the banner advertisement shows during play (above the bottom inset, as the whole screen
    # is): the trays sit above it and the page is framed above it.
    banner_strip = Node("BannerStrip", band(BANNER, 0, 0))

    shade = fill("DimmerMatchingImage", "#2b1d14b0", raycast=True, active=False)
    picture = image("matchingImage", None, rect((600, 960)), "#ffffffff", active=False)
    got_it = button("matchingButton2", "green", rect((440, 160), (0, -610)), "Check", "GOT IT", 62)
    picture.add(pill("Tab", rect((280, 84), (0, 480)), GOLD), label("Label", "TARGET", 44, (0, 480)),
                image("TapeLeft", "UI/Square", rect((150, 44), (-270, 462), rotation=35), colour(ROSE, 0.75)),
                image("TapeRight", "UI/Square", rect((150, 44), (270, 462), rotation=-35), colour(ROSE, 0.75)),
                got_it)
    mat = image("Mat", "UI/Panel", rect((724, 1092), (0, -4)), "#ffffffff", sliced=PANEL_BORDER, active=False)
    holder = Node("matchingAnim", rect((724, 1092), (0, 70)), [animator("Matching", "Hidden")], [mat, picture])

    # The top bar sits over the target picture's dimmer: its pause and target buttons stay
    # pressable while the picture is shown. The matching hint shows over the picture too.
    root = Node("Gameplay", stretch(), children=[
        banner_strip, ghost, hand, hint_row, draw_panel, fill_panel, done, shade, holder, top_bar, matching_row])
    root.components.insert(0, Component(
        "UIGameplay", pause=pause_button.ref(), goToResult=done.ref(), matchingButton=matching.ref(),
        matchingButton2=got_it.ref(), matchingImage=picture.ref(), DimmerMatchingImage=shade.ref(),
        tutorialControl=tutorial_control.ref(), tutorialMatching=tutorial_matching.ref(),
        tutorialDraw=tutorial_draw.ref(), tutorialFill=tutorial_fill.ref(), stageText=stage_text.ref(),
        levelText=level_text.ref(), completionText=completion_text.ref(), matchingAnim=holder.ref(),
        drawPanel=draw_panel.ref(), drawColor=["@Materials/Draw%d" % i for i in range(4)],
        changeColor=[c.ref() for c in draw_colours.children], changeType=[c.ref() for c in tools.children],
        chooseColor="@Materials/Draw0", isPencil=True, fillPanel=fill_panel.ref(), fillColor=FILL_PAINTS,
        changeFillColor=[c.ref() for c in fill_colours.children], chooseFillColor=FILL_PAINTS[0],
        bonusLevel=bonus.ref(), color=0))

    anim = Animation(holder)
    anim.state("Hidden", 0.01).track(mat, "active", [(0, False)]).track(picture, "active", [(0, False)])
    on = anim.state("SpriteOn", 0.4)
    for node in (mat, picture):
        on.track(node, "active", [(0, True)]).scale(node, [(0, 0.6, "outBack"), (0.4, 1)])
        on.alpha(node, [(0, 0), (0.2, 1)])
    off = anim.state("SpriteOff", 0.25)
    for node in (mat, picture):
        off.scale(node, [(0, 1, "inQuad"), (0.25, 0.6)]).alpha(node, [(0, 1), (0.25, 0)])
        off.track(node, "active", [(0, True), (0.25, False)])
    outputs = {UI + "Gameplay.json": root.to_json(), ANIM + "Matching.json": anim.to_json()}
    for name, node in (("Hint", tutorial_draw), ("HintPointer", tutorial_matching)):
        bob = Animation(node)
        state = bob.state("Bob", 1.2, loop=True).scale(node, [(0, 1, "inOutQuad"), (0.6, 1.03, "inOutQuad"), (1.2, 1)])
        if node.find("Pointer"):
            # Along the arrow's own direction: its local +X after the badge's turn.
            state.track(node.find("Pointer").find("Arrow"), "position",
                        [(0, [0, 0, 0], "inOutQuad"), (0.6, [22, 0, 0], "inOutQuad"), (1.2, [0, 0, 0])])
        outputs[ANIM + name + ".json"] = bob.to_json()
    for i, ink in enumerate(DRAW_INKS):
        outputs["Materials/Draw%d.json" % i] = {"color": ink}
    return outputs


BUILDERS = [loading, menu, gameplay, pause, settings, result, final_result, stage_select, stage_button, album,
            leave,
            transition, raycast]
