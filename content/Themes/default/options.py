"""The options screens, the page that maps the controls, and the pop-up menu."""
from kit import effects, svg, theme
from kit.palette import ACCENT, DIM, GREEN, INK, LINE, P1, P2, PANEL, PLAYERS, RAISED, RED, TEXT

HEADERS = dict(ScreenOptionsMenu="OPTIONS", ScreenGameplayOptions="GAMEPLAY OPTIONS",
               ScreenAppearanceOptions="APPEARANCE OPTIONS", ScreenGraphicOptions="GRAPHICS OPTIONS",
               ScreenSoundOptions="SOUND OPTIONS", ScreenInputOptions="INPUT OPTIONS",
               ScreenMachineOptions="MACHINE OPTIONS", ScreenProfileOptions="PROFILES",
               ScreenPlayerOptions="PLAYER OPTIONS", ScreenSongOptions="SONG OPTIONS")

REDIRECTS = {
    "Graphics/ScreenOptions frame": "_blank",
    "Fonts/ScreenOptions item": "Common normal",
    "Fonts/ScreenOptions title": "_bold",
    "Fonts/ScreenOptions explanation": "Common normal",
    "Fonts/ScreenOptions player": "_heading",
    "Fonts/ScreenMapControllers entry": "_bold",
    "Sounds/ScreenOptions change": "_change",
    "Sounds/ScreenOptions next": "_move",
    "Sounds/ScreenOptions prev": "_move",
    "Sounds/ScreenMiniMenu row": "_move",
    "BGAnimations/ScreenPlayerOptions direct out": "_fade out",
    "BGAnimations/ScreenSongOptions option in": "_fade in",
}

# A page lies from y 52 to 442: the rows, and under them the explanations.
PAGE_WIDTH, PAGE_HEIGHT = 616, 390
ROWS_HEIGHT = 318
NOTE_TOP, NOTE_HEIGHT, PLAYER_NOTE_WIDTH = 324, 66, 304
OFFER_SECONDS = 1.6


def page(notes):
    dividers = svg.rect(142, 10, 1, 274, LINE) + svg.rect(10, 287, 586, 1, LINE)
    track = svg.rect(606, 17, 2, 288, LINE, 1)
    return svg.panel(0, 0, PAGE_WIDTH, ROWS_HEIGHT) + dividers + track + notes


def build_pages(out):
    out.graphic("Graphics/ScreenOptions page", PAGE_WIDTH, PAGE_HEIGHT, page(svg.panel(0, NOTE_TOP, PAGE_WIDTH, NOTE_HEIGHT)))
    # Each player's note has a panel, which is left out for a side where nobody plays.
    out.graphic("Graphics/_player options rows", PAGE_WIDTH, ROWS_HEIGHT, page(""))
    notes = []
    for number, colour in enumerate(PLAYERS, 1):
        out.graphic(f"Graphics/_player options note p{number}", PLAYER_NOTE_WIDTH, NOTE_HEIGHT,
                    svg.panel(0, 0, PLAYER_NOTE_WIDTH, NOTE_HEIGHT, stroke=colour + "90"))
        x = (PLAYER_NOTE_WIDTH - PAGE_WIDTH) / 2 * (1 if number == 1 else -1)
        notes.append(dict(File=theme.shared(f"_player options note p{number}"), Condition=f"IsHumanPlayer({number})",
                          OnCommand=f"x,{x};y,{NOTE_TOP + NOTE_HEIGHT / 2 - PAGE_HEIGHT / 2}"))
    out.animation("Graphics/ScreenPlayerOptions page",
                  dict(File=theme.shared("_player options rows"), OnCommand=f"y,{(ROWS_HEIGHT - PAGE_HEIGHT) / 2}"), *notes)
    out.graphic("Graphics/ScreenOptions line highlight", 604, 26,
                svg.rect(0, 0, 594, 26, svg.across("#5B4FD070", "#5B4FD010"), 6))
    out.graphic("Graphics/ScreenOptions bullet", 6, 6, svg.circle(3, 3, 2.2, TEXT))
    out.graphic("Graphics/ScreenOptions more", 80, 16,
                svg.text(32, 8, "MORE", 12, DIM) + svg.line([(56, 6), (61, 11), (66, 6)], DIM, 2))
    out.sound("Sounds/ScreenOptions toggle on.wav", effects.chime("E5 A5", step=0.04, ring=0.1))
    out.sound("Sounds/ScreenOptions toggle off.wav", effects.chime("A5 E5", step=0.04, ring=0.1))


def build_player_options(out):
    out.graphic("Graphics/ScreenOptions disqualify", 108, 16,
                svg.panel(0, 0, 108, 16, 7.5, INK, RED) + svg.text(54, 8, "NO RECORDS", 11, RED))
    for number, colour in enumerate(PLAYERS, 1):
        out.graphic(f"Graphics/ScreenPlayerOptions CancelAllP{number}", PLAYER_NOTE_WIDTH, NOTE_HEIGHT,
                    svg.panel(0, 0, PLAYER_NOTE_WIDTH, NOTE_HEIGHT, 8, RAISED, colour, 2, opacity=1)
                    + svg.text(PLAYER_NOTE_WIDTH / 2, NOTE_HEIGHT / 2, "OPTIONS RESET", 22, colour))
    out.sound("Sounds/ScreenPlayerOptions cancel all.wav", effects.sweep("A5", "A4"))

    out.sheet("Graphics/ScreenPlayerOptions options", 460, 64,
              [svg.panel(0, 0, 460, 64, 12, stroke=colour, stroke_width=2) + svg.text(230, 32, words, 22, colour)
               for words, colour in (("PRESS START FOR SONG OPTIONS", ACCENT), ("OPENING SONG OPTIONS", GREEN))])
    out.animation("BGAnimations/ScreenPlayerOptions option out",
                  theme.quad_layer(0, 0, 640, 480, f"diffuse,{INK}00;linear,0.25;diffusealpha,1"), LengthSeconds=OFFER_SECONDS)


# The table of the controls page: the lines lie 23 apart from y 98, with the names at x 36 and the slots centred at
# these x. ScreenMapControllers.cpp places them so.
CONTROL_COLUMNS = {"FIRST": 290, "SECOND": 420, "BUILT IN": 550}
CONTROL_LINES, CONTROL_FIRST_Y, CONTROL_SPACING = 14, 98, 23
CONTROL_WELL_WIDTH, CONTROL_WELL_HEIGHT = 122, 20


def build_controls(out):
    """Every line has its three slots; the built-in one is fainter, for it can't be changed here."""
    out.animation("Graphics/ScreenMapControllers header", dict(File="../_bar top"),
                  theme.text_layer("CONTROLS", f"horizalign,left;x,-300;y,-1;zoom,0.85;diffuse,{TEXT}"))
    left, top = 320 - PAGE_WIDTH / 2, 52
    wells = "".join(svg.rect(x - left - CONTROL_WELL_WIDTH / 2, CONTROL_FIRST_Y + CONTROL_SPACING * line - top - CONTROL_WELL_HEIGHT / 2,
                             CONTROL_WELL_WIDTH, CONTROL_WELL_HEIGHT, INK, 5, opacity=0.75 if column != "BUILT IN" else 0.35)
                    for line in range(CONTROL_LINES) for column, x in CONTROL_COLUMNS.items())
    rules = svg.rect(12, 84 - top, PAGE_WIDTH - 24, 1, LINE) + svg.rect(12, 414 - top, PAGE_WIDTH - 24, 1, LINE)
    out.graphic("Graphics/ScreenMapControllers table", PAGE_WIDTH, 394, svg.panel(0, 0, PAGE_WIDTH, 394) + wells + rules)
    # It rings the chosen slot, so that an empty one shows where the cursor is.
    out.graphic("Graphics/ScreenMapControllers cursor", CONTROL_WELL_WIDTH, CONTROL_WELL_HEIGHT,
                svg.rect(1, 1, CONTROL_WELL_WIDTH - 2, CONTROL_WELL_HEIGHT - 2, P1 + "30", 5, stroke=P1,
                         stroke_width=1.5))
    headings = [theme.text_layer("PLAYER 1", f"horizalign,left;x,36;y,70;zoom,0.5;diffuse,{ACCENT}")]
    headings += [theme.text_layer(words, f"x,{x};y,70;zoom,0.5;diffuse,{ACCENT}") for words, x in CONTROL_COLUMNS.items()]
    out.animation("BGAnimations/ScreenMapControllers background", theme.STAGE,
                  dict(File=theme.shared("ScreenMapControllers table"), OnCommand="x,320;y,249"), *headings)


def build_mini_menu(out):
    """Menus come in every size, so the whole screen is shaded, most deeply in the middle."""
    out.graphic("Graphics/ScreenMiniMenu shade", 640, 480,
                svg.rect(0, 0, 640, 480, svg.across(INK + "A0", *[PANEL + "FA"] * 7, INK + "A0"))
                + svg.rect(0, 478, 640, 2, svg.across(P1, P2)), scale=1)
    out.animation("BGAnimations/ScreenMiniMenu background", dict(File=theme.shared("ScreenMiniMenu shade"), OnCommand="x,320;y,240"),
                  theme.text_layer("Arrows choose · Enter confirms · Esc closes", f"x,320;y,464;zoom,0.5;diffuse,{DIM}",
                                   "Common normal"))
    out.animation("BGAnimations/ScreenMiniMenu in", LengthSeconds=0)
    out.animation("BGAnimations/ScreenMiniMenu out", LengthSeconds=0)


def build(out):
    for screen, title in HEADERS.items():
        theme.header(out, screen, title)
    for name, target in REDIRECTS.items():
        out.redirect(name, target)
    build_pages(out)
    build_player_options(out)
    build_controls(out)
    build_mini_menu(out)
