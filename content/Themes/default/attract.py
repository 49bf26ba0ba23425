"""The pages of the attract loop, the jukebox and the operator's screens."""
from kit import svg, theme
from kit.palette import ACCENT, DIM, INK, LINE, P1, P2, PANEL, RAISED, TEXT

OPERATOR_HEADERS = dict(ScreenBookkeeping="BOOKKEEPING", ScreenSetTime="SET THE CLOCK", ScreenTestInput="INPUT TEST",
                        ScreenTestLights="LIGHTS TEST", ScreenConfirmClearBookkeeping="CLEAR THE COIN COUNTS?",
                        ScreenConfirmClearScores="CLEAR THE MACHINE'S SCORES?", ScreenConfirmResetOptions="RESET ALL OPTIONS?",
                        ScreenTestFonts="FONT TEST", ScreenTestSound="SOUND TEST", ScreenSandbox="TEST")

REDIRECTS = {
    "BGAnimations/ScreenDemonstration in": "_fade in",
    "BGAnimations/ScreenDemonstration out": "_fade out",
    "Fonts/ScreenMusicScroll titles": "_bold",
    "Fonts/ScreenCredits titles": "Common normal",
    "Sounds/JukeboxMenu row": "_move",
    "Sounds/JukeboxMenu value": "_change",
    "Sounds/ScreenSetTime ChangeSelection": "_move",
    "Sounds/ScreenSetTime ChangeValue": "_change",
    # For the developers' sound and font tests.
    "Sounds/_common menu music": "_music menu",
    "Fonts/_shared2": "_bold",
    "Fonts/ScreenRanking letters": "_heading",
}

# From and until which second each is shown, to suit "Other/ScreenHowToPlay steps.vk".
CAPTIONS = ((0.3, 8, "STEP", "on the panel as its arrow", "meets the outline."),
            (8.3, 13.3, "JUMP", "when two arrows", "arrive together."),
            (13.6, 20, "KEEP UP", "Good steps fill the life bar,", "and misses drain it."))
NUM_UNLOCK_ICONS = 8
# These pages time themselves, but a background must outlast the fade out.
BACKGROUND_SECONDS = 10


def page(out, screen, drawing, *layers):
    """A screen's background: a drawing of the whole screen over the stage, and further layers over that."""
    out.graphic(f"Graphics/{screen} page", 640, 480, drawing)
    out.animation(f"BGAnimations/{screen} background", theme.STAGE, dict(File=theme.shared(f"{screen} page")), *layers,
                  LengthSeconds=BACKGROUND_SECONDS)


def bars(title, title_place="horizalign,left;x,20"):
    """The header and footer, as layers that hide what scrolls under them."""
    return (theme.quad_layer(0, 0, 640, 44, f"diffuse,{INK}"), theme.quad_layer(0, 448, 640, 480, f"diffuse,{INK}"),
            dict(File=theme.shared("_bar top"), OnCommand="x,320;y,23"),
            theme.text_layer(title, f"{title_place};y,22;zoom,0.85;diffuse,{TEXT}"),
            *theme.invitations("Press Start to play · Left or Right: next page",
                               "Insert a coin to play · Left or Right: next page",
                               f"x,320;y,464;zoom,0.5;diffuse,{DIM}", "Common normal"))


def build_how_to_play(out):
    out.animation("BGAnimations/ScreenHowToPlay background", theme.STAGE,
                  theme.quad_layer(24, 46, 296, 448, f"diffuse,{INK}A0"), LengthSeconds=BACKGROUND_SECONDS)
    captions = []
    for number, (start, end, word, *lines) in enumerate(CAPTIONS, 1):
        name = f"ScreenHowToPlay caption {number}"
        out.graphic(f"Graphics/{name}", 300, 100,
                    svg.panel(0, 0, 300, 100, 12) + svg.text(150, 26, word, 26, ACCENT)
                    + "".join(svg.label(150, 56 + 23 * i, line, 17) for i, line in enumerate(lines)))
        captions.append(dict(File=theme.shared(name), OnCommand=(
            f"x,470;y,120;diffusealpha,0;sleep,{start};decelerate,0.25;diffusealpha,1;y,110;"
            f"sleep,{end - start:.1f};linear,0.2;diffusealpha,0")))
    out.animation("BGAnimations/ScreenHowToPlay overlay", *captions, *bars("HOW TO PLAY", "horizalign,right;x,620"))


def build_demonstration(out):
    signs = []
    for name, words, condition in (("ready", "PRESS START TO PLAY", theme.CAN_START),
                                   ("coin", "INSERT COIN TO PLAY", theme.COIN_NEEDED)):
        out.graphic(f"Graphics/ScreenDemonstration sign {name}", 300, 68,
                    svg.panel(0, 0, 300, 68, 12, INK, P1, 1.5) + svg.text(150, 23, "DEMONSTRATION", 22)
                    + svg.text(150, 49, words, 14, ACCENT))
        signs.append(dict(File=theme.shared(f"ScreenDemonstration sign {name}"), Condition=condition,
                          OnCommand="x,320;y,380;zoomy,0;decelerate,0.3;zoomy,1"))
    out.animation("BGAnimations/ScreenDemonstration overlay", *signs)


def build_unlocks(out):
    padlock = (svg.glow(0, 0, 90, P2, 0.3) + svg.rect(-24, -52, 48, 70, "none", 24, stroke=TEXT, stroke_width=9)
               + svg.rect(-40, -14, 80, 62, svg.diagonal(P1, P2), 10) + svg.circle(0, 10, 8, INK) + svg.rect(-3.5, 12, 7, 20, INK, 3))
    page(out, "ScreenUnlock",
               svg.panel(20, 62, 260, 370, 12) + svg.place(150, 150, padlock)
               + svg.label(150, 240, "Some songs are hidden.", 17) + svg.label(150, 265, "Clear stages to earn them.", 17)
               + svg.text(150, 312, "EARNED SO FAR", 13, DIM) + svg.panel(296, 62, 324, 370, 12), *bars("UNLOCKS"),
               # The earned ones stand as icons under the label; before the first, the label says so.
               theme.text_layer("Nothing yet", f"x,150;y,360;zoom,0.6;diffuse,{DIM}", "Common normal",
                                Condition="NumUnlocksEarned() == 0"))
    for number in range(1, NUM_UNLOCK_ICONS + 1):
        out.graphic(f"Graphics/ScreenUnlock {number} icon", 44, 44,
                    svg.circle(22, 22, 20, RAISED, stroke=ACCENT, stroke_width=2) + svg.star(22, 23, 17, ACCENT, inner=0.55)
                    + svg.text(22, 24, number, 15, INK, spacing=0))


def build_song_list(out):
    """The titles cross the whole screen, so the page has no bars."""
    lane = (svg.rect(140, 0, 360, 480, PANEL, opacity=0.8)
            + svg.rect(139, 0, 2, 480, svg.down(P1, P2)) + svg.rect(499, 0, 2, 480, svg.down(P2, P1)))
    page(out, "ScreenMusicScroll",
               lane + svg.place(70, 240, svg.text(0, 0, "SONG LIST", 44, svg.across(P1, TEXT, P2)), degrees=-90)
               + svg.text(570, 228, "PRESS", 20, ACCENT) + svg.text(570, 254, "START", 20, ACCENT))


def build_credits(out):
    page(out, "ScreenCredits", svg.rect(264, 0, 352, 480, PANEL, opacity=0.85, stroke=LINE))
    out.graphic("Graphics/ScreenCredits background frame", 216, 164,
                svg.rect(3, 3, 210, 158, "none", 5, stroke=svg.diagonal(P1, P2), stroke_width=3))
    out.animation("BGAnimations/ScreenCredits overlay", *bars("CREDITS"))


def build_jukebox(out):
    theme.header(out, "ScreenJukeboxMenu", "JUKEBOX")
    wells = "".join(svg.rect(250, 93 + 60 * row, 324, 42, INK, 21, opacity=0.5) for row in range(4))
    page(out, "ScreenJukeboxMenu", svg.panel(48, 72, 544, 264, 12) + wells + svg.panel(48, 350, 544, 76, 12))
    for direction in ("left", "right"):
        out.graphic(f"Graphics/JukeboxMenu {direction}", 32, 32, svg.arrow(16, 16, P1, direction, 30))


def build_operator_pages(out):
    for screen, title in OPERATOR_HEADERS.items():
        theme.header(out, screen, title)
    wells = "".join(svg.rect(330, 123 + 40 * row, 140, 34, INK, 6, opacity=0.45) for row in range(6))
    page(out, "ScreenSetTime", svg.panel(150, 104, 340, 272, 12) + wells)
    page(out, "ScreenBookkeeping", svg.panel(24, 80, 592, 356, 12))
    page(out, "ScreenOperatorPage", svg.panel(16, 62, 608, 370, 12))
    # The developers' pages place their texts from the title bar down to the footer.
    page(out, "ScreenTestPage", svg.panel(16, 50, 608, 394, 12))


def build(out):
    for name, target in REDIRECTS.items():
        out.redirect(name, target)
    build_how_to_play(out)
    build_demonstration(out)
    build_unlocks(out)
    build_song_list(out)
    build_credits(out)
    build_jukebox(out)
    build_operator_pages(out)
