"""What menus are framed with, the pop-ups, the logo and title, and the notices."""
from kit import effects, logo, svg, theme
from kit.palette import ACCENT, DIM, GREEN, INK, LINE, NOTE_LENGTHS, ORANGE, P1, P2, PANEL, PLAYERS, RAISED, RED, TEXT

STYLES = ("single", "versus", "double", "couple", "solo", "cabinet")
SORT_ORDERS = {"PREFERRED": "FEATURED", "GROUP": "BY GROUP", "TITLE": "BY TITLE", "BPM": "BY TEMPO",
               "PLAYERS BEST": "MOST PLAYED", "TOP GRADE": "BY GRADE", "ARTIST": "BY ARTIST",
               "EASY METER": "BY EASY", "MEDIUM METER": "BY MEDIUM", "HARD METER": "BY HARD",
               "CHALLENGE METER": "BY CHALLENGE", "SORT": "SORT", "MODE": "MODE", "COURSES": "COURSES",
               "NONSTOP": "NONSTOP", "ONI": "ONI", "ENDLESS": "ENDLESS", "ROULETTE": "ROULETTE"}
RULES = {
    "Regular": ("Step on a panel as its arrow meets the outline.", "Stay on the panel until a long arrow ends.",
                "Good steps fill the life bar; misses drain it."),
    "Nonstop": ("Play a course of songs with no break.", "One life bar lasts for all of them.", "Pace yourself."),
    "Oni": ("Play a course with only a few lives.", "Every broken combo costs one.", "Finishing a song wins some back."),
    "Endless": ("The songs keep coming.", "One life bar lasts for all of them.", "See how long you can last."),
    "Battle": ("Build a combo to earn an item.", "Items disturb your opponent's arrows.", "Outlast them to win."),
    "Rave": ("Good steps charge your attacks.", "Attacks disturb your opponent's arrows.",
             "Pull the shared bar to your side to win."),
}

FOOTER = dict(File=theme.shared("_bar bottom"), OnCommand="x,320;y,464")
BREATHE = "diffuseshift;effectclock,bgm;effectperiod,2;effectcolor1,{0};effectcolor2,{0}60"


def redirect_all(out, folder, targets):
    for name, target in targets.items():
        out.redirect(f"{folder}/{name}", target)


HINT = f"x,320;y,464;zoom,0.5;diffuse,{DIM}"


def hint(words):
    return theme.text_layer(words, HINT, "Common normal")


def invitation(words, y):
    return theme.text_layer(words, f"x,320;y,{y};" + BREATHE.format(ACCENT))


def invitations(y):
    return theme.invitations("PRESS START", "INSERT COIN", f"x,320;y,{y};" + BREATHE.format(ACCENT))


def build_menu_frame(out):
    redirect_all(out, "BGAnimations", {"Screen background": "_stage", "Screen in": "_fade in", "Screen out": "_fade out"})
    redirect_all(out, "Sounds", {"Screen music": "_music menu"})
    redirect_all(out, "Graphics", {"ScreenWithMenuElements header": "_bar top",
                                   "ScreenWithMenuElements footer": "_bar bottom"})
    redirect_all(out, "Fonts", {"HelpDisplay": "Common normal", "MenuTimer": "_heading",
                                "ScreenManager credits": "_heading", "ScreenSystemLayer message": "_bold",
                                "ScreenSystemLayer stats": "Common normal", "ScreenSystemLayer time": "Common normal"})
    out.sound("Sounds/MenuTimer tick.wav", effects.tick("E6"))


def build_icons(out):
    for style in STYLES:
        out.sheet(f"Graphics/MenuElements icon {style}", 76, 22,
                  [svg.panel(0, 0, 76, 22, 10.5, stroke=colour) + svg.text(38, 11, style.upper(), 12, colour)
                   for colour in PLAYERS])

    card = [(1, 1), (8, 1), (11, 4), (11, 15), (1, 15)]
    for number, player_colour in enumerate(PLAYERS, 1):
        for state, colour in dict(ready=player_colour, late=ORANGE, error=RED).items():
            out.graphic(f"Graphics/MemoryCardDisplay {state} p{number}", 12, 16,
                        svg.polygon(card, colour) + svg.rect(3, 9, 6, 4, INK, 1))
        out.redirect(f"Graphics/MemoryCardDisplay none p{number}", "_blank")

    for order, words in SORT_ORDERS.items():
        out.graphic(f"Graphics/MusicSortDisplay {order}", 116, 22,
                    svg.panel(0, 0, 116, 22, 10.5) + svg.text(58, 11, words, 12, DIM))

    out.sheet("Graphics/SnapDisplay icon", 36, 36,
              [svg.circle(18, 18, 15, PANEL, stroke=colour, stroke_width=2.5) + svg.text(18, 18, name[:-2], 15, colour, spacing=0)
               for name, colour in NOTE_LENGTHS.items()], columns=8)


def build_prompt(out):
    arrive, leave = "diffusealpha,0;linear,0.15;diffusealpha,", "linear,0.2;diffusealpha,0"
    out.graphic("Graphics/ScreenPrompt panel", 540, 310,
                svg.panel(0, 0, 540, 310, 12, opacity=1) + svg.rect(30, 238, 480, 2, svg.NEON))
    out.animation("BGAnimations/ScreenPrompt background",
                  theme.quad_layer(0, 0, 640, 480, f"diffuse,{INK};{arrive}0.75", OffCommand=leave),
                  dict(File=theme.shared("ScreenPrompt panel"), OnCommand=f"x,320;y,241;{arrive}1", OffCommand=leave))
    out.animation("BGAnimations/ScreenPrompt in", LengthSeconds=0.15)
    out.animation("BGAnimations/ScreenPrompt out", LengthSeconds=0.2)
    out.redirect("Sounds/ScreenPrompt change", "_change")
    out.redirect("Fonts/_shared1", "_heading")


def build_title(out):
    out.graphic("Graphics/ScreenLogo dance", logo.WIDTH, logo.HEIGHT, logo.logo())
    out.animation("BGAnimations/ScreenAttract background", theme.STAGE, FOOTER, *invitations(240), LengthSeconds=8)
    out.animation("BGAnimations/ScreenLogo background", theme.STAGE, FOOTER, *invitations(350),
                  *theme.invitations("Enter is Start on the keyboard", "Keypad + puts in a coin", HINT, "Common normal"),
                  LengthSeconds=12)

    out.graphic("Graphics/ScreenTitleMenu cursor", 220, 52,
                svg.blur(svg.rect(10, 10, 200, 32, P1, 16, opacity=0.3), 4)
                + svg.panel(10, 10, 200, 32, 15, RAISED, P1, 1.5))
    redirect_all(out, "Graphics", {"ScreenLogo lights": "ScreenLogo dance", "ScreenTitleMenu header": "_blank"})
    redirect_all(out, "Fonts", {"ScreenTitleMenu choices": "_heading", "ScreenTitleMenu help": "Common normal",
                                "ScreenTitleMenu MaxStages": "Common normal",
                                "ScreenTitleMenu LifeDifficulty": "Common normal"})
    redirect_all(out, "Sounds", {"ScreenAttract music": "_music title", "ScreenTitleMenu music": "_music title",
                                 "ScreenTitleMenu change": "_move"})

    out.redirect("BGAnimations/ScreenTitleMenu home", "_nothing")
    out.animation("BGAnimations/ScreenTitleMenu pay", invitation("PRESS START", 310))
    out.animation("BGAnimations/ScreenTitleMenu free", invitation("FREE PLAY · PRESS START", 310))
    for premium, words in dict(doubles="Both sides for one credit", joint="Two players for one credit").items():
        out.animation(f"BGAnimations/ScreenTitleMenu {premium} premium",
                      theme.text_layer(words, f"x,320;y,360;zoom,0.7;diffuse,{P1}", "_bold"))


def notice(emblem, title, colour, lines):
    """A card of 520 by 320."""
    return (svg.panel(0, 0, 520, 320, 12) + emblem + svg.text(260, 136, title, 34, colour)
            + svg.rect(60, 168, 400, 2, svg.NEON)
            + "".join(svg.label(260, 204 + 36 * i, line, 18) for i, line in enumerate(lines)))


def build_notices(out):
    sign = svg.polygon([(260, 30), (298, 94), (222, 94)], ACCENT, stroke=ACCENT, stroke_width=8) + svg.text(260, 70, "!", 48, INK, spacing=0)
    out.graphic("Graphics/ScreenCaution card", 520, 320,
                notice(sign, "TAKE CARE", ACCENT, ("Clear the floor around the pad.", "Warm up, and rest when you are tired.",
                                                   "This game shows flashing lights.")))
    out.animation("BGAnimations/ScreenCaution background", theme.STAGE,
                  dict(File=theme.shared("ScreenCaution card"), OnCommand="x,320;y,226;zoom,0.9;decelerate,0.3;zoom,1"),
                  FOOTER, hint("Enter continues"), LengthSeconds=4)

    theme.header(out, "ScreenInstructions", "HOW TO PLAY")
    arrows = "".join(svg.arrow(170 + 60 * i, 64, colour, direction, 52)
                     for i, (colour, direction) in enumerate(((P1, "left"), (ACCENT, "down"), (GREEN, "up"), (P2, "right"))))
    for mode, lines in RULES.items():
        out.graphic(f"Graphics/ScreenInstructions {mode}", 520, 320, notice(arrows, mode.upper(), TEXT, lines))

    out.graphic("Graphics/ScreenGameOver words", 480, 120,
                svg.text(240, 40, "GAME OVER", 68, svg.across(P1, TEXT, P2)) + svg.label(240, 100, "Thank you for playing", 20, DIM))
    out.animation("BGAnimations/ScreenGameOver background", theme.STAGE,
                  dict(File=theme.shared("ScreenGameOver words"), OnCommand="x,320;y,220;zoom,1.2;decelerate,0.4;zoom,1"),
                  FOOTER, hint("Enter continues"), LengthSeconds=4)
    out.redirect("Sounds/ScreenGameOver music", "_music results")


def build_test_card(out):
    grid = "".join(svg.line([(at, 0), (at, 480)], LINE) + svg.line([(0, at), (640, at)], LINE) for at in range(40, 640, 40))
    target = (svg.circle(320, 240, 160, "none", stroke=P1, stroke_width=2)
              + svg.line([(300, 240), (340, 240)], ACCENT, 2) + svg.line([(320, 220), (320, 260)], ACCENT, 2))
    out.graphic("Graphics/ScreenCenterImage grid", 640, 480,
                svg.rect(0, 0, 640, 480, INK) + grid + target + svg.rect(2, 0, 636, 480, "none", stroke=TEXT, stroke_width=4)
                + svg.label(320, 292, "Move the picture until its white border", 14)
                + svg.label(320, 312, "lies along the edges of the screen", 14))
    out.animation("BGAnimations/ScreenCenterImage background", dict(File=theme.shared("ScreenCenterImage grid")))
    edge = svg.rect(2, 2, 636, 476, "none", stroke=TEXT, stroke_width=4)
    out.graphic("Graphics/ScreenCenterImage header", 640, 46,
                svg.rect(0, 0, 640, 46, INK) + svg.text(20, 22, "CENTRE THE PICTURE", 20, anchor="start") + edge)
    out.graphic("Graphics/ScreenCenterImage footer", 640, 32, svg.rect(0, 0, 640, 32, INK) + svg.place(0, -448, edge))


def build(out):
    build_menu_frame(out)
    build_icons(out)
    build_prompt(out)
    build_title(out)
    build_notices(out)
    build_test_card(out)
