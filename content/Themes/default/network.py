"""The screens of network play. metrics.ini.d/70-network.ini lays them out."""
from kit import svg, theme
from kit.palette import ACCENT, DIM, LINE, P1, PLAYERS, RAISED, mix

SELECT = "ScreenNetSelectMusic"
RESULTS = "ScreenNetEvaluation"

REDIRECTS = {
    f"Fonts/{SELECT} chat": "Common normal",
    f"Fonts/{RESULTS} names": "_bold",
    f"Sounds/{SELECT} change opt": "_change",
    f"Sounds/{SELECT} change sel": "_move",
}

# Title, left, top, width and height. The screen's quads are the wells inside these.
PANELS = (("GROUP", 12, 54, 176, 206), ("SONG", 196, 54, 248, 206), ("ARTIST", 452, 54, 176, 76),
          ("DIFFICULTY", 452, 136, 176, 86), ("CHAT", 12, 266, 616, 176))
CURRENT_LINE_Y = 166
CARD_WIDTH, CARD_HEIGHT, CARD_Y = 192, 308, 286
CARD_XS = (112, 528)


def build_selection(out):
    theme.header(out, SELECT, "NETWORK PLAY")
    shapes = "".join(svg.panel(x, y, width, height) + svg.text(x + 10, y + 13, title, 12, ACCENT, "start")
                     for title, x, y, width, height in PANELS)
    for _, x, _, width, _ in PANELS[:2]:
        shapes += svg.panel(x + 6, CURRENT_LINE_Y - 10, width - 12, 20, 4, RAISED, mix(P1, LINE, 0.5), opacity=1)
    shapes += svg.label(618, 279, "/list  /have  ·  host: /force_start  /kick NAME  /ban NAME", 11, DIM, "end")
    shapes += svg.line([(22, 419), (27, 424), (22, 429)], P1, 2)
    out.graphic(f"Graphics/{SELECT} panels", 640, 480, shapes)

    players = [theme.text_layer(f"P{number}", f"x,476;y,{149 + 26 * number};zoom,0.6;diffuse,{colour}", Player=number)
               for number, colour in enumerate(PLAYERS, 1)]
    out.animation(f"BGAnimations/{SELECT} background", theme.STAGE,
                  dict(File=theme.shared(f"{SELECT} panels"), OnCommand="x,320;y,240"), *players)
    out.graphic(f"Graphics/{SELECT} options", 176, 32,
                svg.panel(0, 0, 176, 32) + svg.text(88, 16, "PLAYER OPTIONS", 13)
                + svg.line([(17, 11), (12, 16), (17, 21)], DIM, 2) + svg.line([(159, 11), (164, 16), (159, 21)], DIM, 2))


def build_results(out):
    """The ranking takes the place of player 1's card when player 2 plays, and else of player 2's."""
    out.graphic(f"Graphics/{RESULTS} ranking", CARD_WIDTH, CARD_HEIGHT,
                svg.rect(2, 2, CARD_WIDTH - 4, CARD_HEIGHT - 4, "none", 6, stroke=mix(ACCENT, LINE, 0.55), stroke_width=4)
                + svg.text(CARD_WIDTH / 2, 18, "RANKING", 15, ACCENT) + svg.line([(12, 32), (CARD_WIDTH - 12, 32)], LINE))
    out.animation(f"BGAnimations/{RESULTS} overlay",
                  *(dict(File=theme.shared(f"{RESULTS} ranking"), Condition=condition, OnCommand=f"x,{x};y,{CARD_Y}")
                    for x, condition in zip(CARD_XS, ("IsPlayerEnabled(2)", "not IsPlayerEnabled(2)"))))


def build(out):
    for name, target in REDIRECTS.items():
        out.redirect(name, target)
    theme.header(out, "ScreenNetworkOptions", "NETWORK")
    build_selection(out)
    build_results(out)
