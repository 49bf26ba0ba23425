"""The stage card, the style splash, and the gameplay screen's bars, meters and announcements."""
from kit import effects, svg, theme
from kit.output import SCALE
from kit.palette import (ACCENT, DIFFICULTIES, DIM, GREEN, ICE, INK, LINE, ORANGE, P1, P2, PANEL, PLAYERS, RED, TEXT,
                         VIOLET, mix)

ORDINALS = ("1ST", "2ND", "3RD") + tuple(f"{number}TH" for number in range(4, 10))
# By the game state's stage text: the word on the card, the word in the top bar, and their colour.
STAGES = ({str(number): (f"{word} STAGE", f"{word} STAGE", ACCENT) for number, word in enumerate(ORDINALS, 1)}
          | dict(final=("FINAL STAGE", "FINAL STAGE", ORANGE), extra1=("EXTRA STAGE", "EXTRA STAGE", RED),
                 extra2=("ONE MORE STAGE", "ONE MORE", RED), event=("NEXT UP", "EVENT", ACCENT),
                 demo=("DEMONSTRATION", "DEMO", DIM)))
COURSES = dict(nonstop=("NONSTOP", GREEN), oni=("ONI", RED), endless=("ENDLESS", VIOLET))
STYLES = dict(single=("SINGLE", "One player, four panels"), versus=("VERSUS", "Two players, four panels each"),
              double=("DOUBLE", "One player, both pads"), couple=("COUPLE", "Two players, one routine"),
              solo=("SOLO", "One player, six panels"))

BAR_HEIGHT = 48
LIFE_WIDTH, TUG_WIDTH, TRACK_HEIGHT = 248, 548, 12
SCORE_WIDTH, SCORE_HEIGHT = 132, 24
SCOREBOARD_WIDTH, SCOREBOARD_HEIGHT = 184, 190


def headline(words, colour, y, commands, zoom=1):
    return theme.text_layer(words, f"x,320;y,{y};maxwidth,{600 / zoom:.0f};zoom,{zoom};diffuse,{colour};{commands}",
                            font="_large")


def light(colour, x, y, width, height, commands=""):
    return dict(File=theme.shared("_light"),
                OnCommand=f"x,{x};y,{y};zoomtowidth,{width};zoomtoheight,{height};diffuse,{colour};{commands}")


def title_card(words, colour, y):
    return (light(colour + "38", 320, y, 640, 200),
            headline(words, colour, y, "diffusealpha,0;zoomx,1.4;decelerate,0.3;diffusealpha,1;zoomx,1"),
            theme.quad_layer(120, y + 37, 520, y + 39, f"diffuseleftedge,{P1};diffuserightedge,{P2};"
                             "cropleft,0.5;cropright,0.5;decelerate,0.4;cropleft,0;cropright,0"))


def build_stage_card(out):
    for stage, (words, *_, colour) in (STAGES | COURSES).items():
        out.animation(f"BGAnimations/ScreenStage {stage}", theme.STAGE, *title_card(words, colour, 120), LengthSeconds=0.6)
    for name, target in (("overlay", "_nothing"), ("in", "_fade in"), ("out", "_fade out")):
        out.redirect(f"BGAnimations/ScreenStage {name}", target)


def build_style_splash(out):
    theme.header(out, "ScreenStyleSplash", "STYLE")
    out.redirect("Sounds/menu back", "_silent")
    for style, (words, explanation) in STYLES.items():
        out.animation(f"BGAnimations/_splash {style}", *title_card(words, ACCENT, 210),
                      theme.text_layer(explanation, f"x,320;y,280;zoom,0.7;diffuse,{TEXT}", font="Common normal"))
        # One for each difficulty, and 7 for none.
        for difficulty in (*range(len(DIFFICULTIES)), 7):
            out.redirect(f"BGAnimations/ScreenStyleSplash-dance-{style}-{difficulty}", f"_splash {style}")


def banner_call(words, colour, seconds):
    """A word on a dark band, which opens and closes within the time."""
    def fade(alpha):
        return f"diffusealpha,0;decelerate,0.15;diffusealpha,{alpha};sleep,{seconds - 0.3:.2f};accelerate,0.15;diffusealpha,0"

    return (theme.quad_layer(0, 204, 640, 276, f"diffuse,{INK};fadeleft,0.3;faderight,0.3;{fade(0.8)}"),
            headline(words, colour, 240, fade(1)))


def verdict(words, colour):
    """The stage darkens around a word, and ends in the ink that the next screen begins with."""
    fade = "diffusealpha,0;sleep,0.2;decelerate,0.3;diffusealpha,{};sleep,1.4;linear,0.3;diffusealpha,0"
    return (theme.quad_layer(0, 0, 640, 480, f"diffuse,{INK};diffusealpha,0;linear,0.4;diffusealpha,0.8;sleep,1.4;"
                             "linear,0.4;diffusealpha,1"),
            light(colour, 320, 240, 700, 260, fade.format(0.3)),
            headline(words, colour, 240, fade.format(1), zoom=1.3))


def build_announcements(out):
    def announce(name, layers, sound=None):
        out.animation(f"BGAnimations/ScreenGameplay {name}", *layers)
        if sound is not None:
            out.sound(f"BGAnimations/ScreenGameplay {name}/sound.wav", sound)

    fanfare = effects.chime("A4 C5 E5 A5 E6", step=0.08, ring=0.9)
    announce("ready", banner_call("READY?", TEXT, 1.2))
    announce("go", banner_call("GO!", ACCENT, 0.7))
    announce("cleared", verdict("CLEARED", P1), fanfare)
    announce("failed", verdict("FAILED", RED), effects.chime("E4 C4 A3", step=0.18, ring=0.9))
    announce("extra1", verdict("EXTRA STAGE!", ACCENT), fanfare)
    announce("extra2", verdict("ONE MORE STAGE!", ACCENT), fanfare)
    announce("draw", verdict("DRAW", TEXT), effects.chime("A4 E5", step=0, ring=0.9))
    for number, colour in enumerate(PLAYERS, 1):
        announce(f"win p{number}", verdict(f"PLAYER {number} WINS", colour), fanfare)

    out.graphic("Graphics/_toast", 96, 96, svg.glow(48, 48, 48, ACCENT, 0.6) + svg.star(48, 50, 30, ACCENT, stroke=TEXT))
    announce("toasty", [dict(File=theme.shared("_toast"), OnCommand="x,700;y,370;decelerate,0.2;x,590;rotationz,-72;"
                             "sleep,0.8;accelerate,0.2;x,700;rotationz,0")], effects.chime("A5 E6 A6", step=0.04))

    def veil(commands):
        return theme.quad_layer(0, BAR_HEIGHT, 640, 480 - BAR_HEIGHT, f"diffuse,{INK};{commands}")

    def next_song(commands):
        return headline("NEXT SONG", TEXT, 240, commands, zoom=0.7)

    darken, lighten = "diffusealpha,0;linear,0.4;diffusealpha,1;sleep,0.4", "diffusealpha,1;linear,0.4;diffusealpha,0"
    announce("next song out", (veil(darken), next_song(darken)))
    announce("next song in", (veil(lighten), next_song(lighten)))
    out.animation("BGAnimations/ScreenGameplay song finished", LengthSeconds=0.8)
    out.redirect("BGAnimations/ScreenGameplay in", "_fade in")
    out.redirect("BGAnimations/ScreenGameplay Overlay", "_nothing")


def build_danger(out):
    pulse = f"diffuseshift;effectclock,bgm;effectperiod,2;effectcolor1,{RED}70;effectcolor2,{RED}20"
    out.animation("BGAnimations/ScreenGameplay danger all", dict(File=theme.shared("_stage")),
                  light(RED, 0, 240, 640, 900, pulse), light(RED, 640, 240, 640, 900, pulse))
    for number, left in ((1, 0), (2, 320)):
        out.animation(f"BGAnimations/ScreenGameplay danger p{number}", light(RED, left * 2, 240, 640, 900, pulse))
        out.animation(f"BGAnimations/ScreenGameplay dead p{number}",
                      theme.quad_layer(left, 0, left + 320, 480, f"diffuse,{INK}B0;fade{'left' if left else 'right'},0.2"))


def build_bars(out):
    # Opaque, because the meters' frames hide their corners in the same ink.
    out.graphic("Graphics/ScreenGameplay life frame", 640, BAR_HEIGHT,
                svg.rect(0, 0, 640, BAR_HEIGHT, INK) + svg.rect(0, BAR_HEIGHT - 2, 640, 2, LINE))
    out.graphic("Graphics/ScreenGameplay score frame", 640, BAR_HEIGHT,
                svg.rect(0, 0, 640, BAR_HEIGHT, INK) + svg.rect(0, 0, 640, 1, LINE))
    out.graphic("Graphics/ScreenGameplay song position meter", 640, 2, svg.rect(0, 0, 640, 2, svg.NEON))
    out.graphic("Graphics/ScreenGameplay song position tip", 12, 12, svg.glow(6, 6, 6, TEXT))
    for name, target in (("oni life frame", "ScreenGameplay life frame"), ("oni score frame", "ScreenGameplay score frame")):
        out.redirect(f"Graphics/ScreenGameplay {name}", target)
    # A veil that keeps dancers and movies from competing with the notes.
    out.picture("Graphics/ScreenGameplay Static Background (32bpp) (res 640x480).png", 8, 8,
                svg.rect(0, 0, 8, 8, INK, opacity=0.3))

    for stage, (_, words, colour) in STAGES.items():
        out.graphic(f"Graphics/ScreenGameplay stage {stage}", 104, 16, svg.text(0, 8, words, 13, colour, "start"))
    out.animation("Graphics/ScreenGameplay stage frame", *(
        theme.text_layer(words, f"horizalign,left;zoom,0.54;diffuse,{colour}",
                         Condition=f'PlayModeName() == "{mode.capitalize()}"') for mode, (words, colour) in COURSES.items()))

    out.sheet("Graphics/ScreenGameplay difficulty icons", 100, 20,
              [svg.text(x, 10, name.upper(), 15, colour, anchor) for name, colour in DIFFICULTIES.items()
               for x, anchor in ((0, "start"), (100, "end"))], 2)
    out.graphic("Graphics/ScreenGameplay oni gameover", 220, 72,
                svg.panel(0, 0, 220, 72, 12, stroke=RED, stroke_width=2) + svg.text(110, 36, "GAME OVER", 28, RED))


def build_scoreboard(out):
    """In network play, behind the other players' names, combos and grades; each column's first line is its heading."""
    out.graphic("Graphics/ScreenGameplay scoreboard frame", SCOREBOARD_WIDTH, SCOREBOARD_HEIGHT,
                svg.panel(0, 0, SCOREBOARD_WIDTH, SCOREBOARD_HEIGHT)
                + svg.rect(4, 4, SCOREBOARD_WIDTH - 8, 20, LINE, 4))


def track_frame(out, name, width, outline=LINE):
    """A capsule with a capsule-shaped hole, which rounds off the rectangular stream that it is drawn over."""
    height = TRACK_HEIGHT + 10
    out.graphic(name, width + 10, height,
                svg.rect(3, 3, width + 4, height - 6, "none", height / 2 - 3, stroke=PANEL, stroke_width=4.5)
                + svg.rect(0.75, 0.75, width + 8.5, height - 1.5, "none", height / 2, stroke=outline, stroke_width=1.5))


def stream(out, name, width, *colours):
    out.graphic(name, width, TRACK_HEIGHT, svg.rect(0, 0, width, TRACK_HEIGHT, svg.across(*colours))
                + svg.rect(0, 0, width, TRACK_HEIGHT, svg.down("#FFFFFF40", "#FFFFFF00", INK + "30")))


def build_life_meters(out):
    # The stream flows round and round, so it ends as it begins.
    for kind, outline, colours in (("", LINE, (P1, P2, P1)), ("extra ", RED, (RED, ORANGE, RED))):
        stream(out, f"Graphics/LifeMeterBar {kind}normal", LIFE_WIDTH, *colours)
        stream(out, f"Graphics/LifeMeterBar {kind}hot", LIFE_WIDTH, ACCENT, ICE, ACCENT, ICE, ACCENT)
        track_frame(out, f"Graphics/LifeMeterBar {kind}frame", LIFE_WIDTH, outline)

    def cells(colour, count):
        return "".join(svg.rect(3 + i * 20, 2, 18, 12, colour if i < count else LINE, 2.5) for i in range(3))

    # The cells are the lives in reserve. With more than three their number stands over them.
    out.graphic("Graphics/LifeMeterBattery frame", 258, 22, svg.panel(0, 0, 258, 22, 7, opacity=1)
                + svg.rect(2.5, 2.5, 69, 17, INK, 4, stroke=DIM) + svg.rect(72, 7.5, 3, 7, DIM, 1))
    out.sheet("Graphics/LifeMeterBattery lives", 64, 16,
              [cells(colour, count) for count, colour in enumerate((RED, RED, ACCENT, mix(GREEN, INK, 0.45)))])
    out.sound("Sounds/LifeMeterBattery gain.wav", effects.chime("E5 A5", step=0.07))
    out.sound("Sounds/LifeMeterBattery lose.wav", effects.sweep("E4", "A3", 0.18, peak=0.3))

    for number, colour in enumerate(PLAYERS, 1):
        stream(out, f"Graphics/CombinedLifeMeterTug stream p{number}", TUG_WIDTH, mix(colour, INK, 0.35), colour, colour)
        out.redirect(f"Graphics/CombinedLifeMeterTug tip p{number}", "_blank")
    out.graphic("Graphics/CombinedLifeMeterTug separator", 24, TRACK_HEIGHT,
                svg.rect(0, 0, 24, TRACK_HEIGHT, svg.across(TEXT + "00", TEXT + "C0", TEXT + "00"))
                + svg.rect(10.5, 0, 3, TRACK_HEIGHT, TEXT))
    track_frame(out, "Graphics/CombinedLifeMeterTug frame", TUG_WIDTH)


def build_score_displays(out):
    box = svg.panel(0, 0, SCORE_WIDTH, SCORE_HEIGHT, 6)
    out.graphic("Graphics/ScoreDisplayNormal frame", SCORE_WIDTH, SCORE_HEIGHT, box)
    for kind in ("Oni", "Battle"):
        out.redirect(f"Graphics/ScoreDisplay{kind} frame", "ScoreDisplayNormal frame")

    levels = (GREEN, ACCENT, RED)
    for effect, colour in zip(("drunk", "dizzy,wave", "tornado,boost"), levels):
        out.graphic(f"Graphics/ScoreDisplayBattle icon {effect}", 20, 20, svg.star(10, 11, 10, colour))
    for level, colour in enumerate(levels, 1):
        out.graphic(f"Graphics/ScoreDisplayRave stream level{level}", 100, 10, svg.rect(0, 0, 100, 10, colour, 5))
    for number, left in ((1, 6), (2, 26)):
        out.graphic(f"Graphics/ScoreDisplayRave frame base p{number}", SCORE_WIDTH, SCORE_HEIGHT,
                    box + svg.rect(left, 7, 100, 10, INK, 5))
        out.redirect(f"Graphics/ScoreDisplayRave frame overlay p{number}", "_blank")


def build_beginner_helper(out):
    out.redirect("Graphics/BeginnerHelper background", "Common fallback background")
    out.graphic("Graphics/BeginnerHelper flash", 640, 480, svg.glow(320, 380, 340, P1, 0.2), scale=1)
    out.graphic("Graphics/BeginnerHelper stepcircle", 48, 48, svg.circle(24, 24, 20, "none", stroke=ACCENT, stroke_width=3))


def build_fonts(out):
    # A blank is as wide as a digit, so that padded numbers stay right-aligned.
    cell, signs = 24, "0123456789%. :x"
    page = "".join(svg.text((i % 5 + 0.5) * cell, (i // 5 + 0.5) * cell, sign, 21, "#FFFFFF", spacing=0)
                   for i, sign in enumerate(signs))
    out.picture(f"Fonts/_score [main] (32bpp) 5x3 (res {5 * cell}x{3 * cell}).png", 5 * cell, 3 * cell, page, SCALE)
    widths = {signs.index(sign): width for sign, width in (("%", 20), (".", 6), (":", 6))}
    out.ini("Fonts/_score.ini", dict(main=dict(DefaultWidth=13, AdvanceExtraPixels=0, Top=5, Baseline=19, LineSpacing=cell,
                                               TextureHints="32bpp") | widths))

    for font, names in {
        "_score": ("ScoreDisplayNormal", "ScoreDisplayOni", "ScoreDisplayPercentage Percent text",
                   "ScoreDisplayPercentage Percent remainder", "LifeMeterBattery lives"),
        "_heading": ("ScoreDisplayRave level", "ScreenGameplay song num", "ScreenGameplay player",
                     "ScreenGameplay max combo", "ScreenGameplay survive time", "ScreenGameplay autoplay",
                     "GameplayLabels player grade", "ScreenStage StepsDescription"),
        "_bold": ("ScreenGameplay song title", "ScreenGameplay ActiveAttackList", "LyricDisplay text", "ScreenStage Title"),
        "Common normal": ("ScreenGameplay song options", "GameplayLabels player options", "ScreenGameplay scoreboard",
                          "ScreenGameplay StepsDescription", "ScreenStage Artist", "ScreenStage Genre"),
    }.items():
        for name in names:
            out.redirect(f"Fonts/{name}", font)


def build_sounds(out):
    out.sound("Sounds/ScreenGameplay assist tick.wav", effects.puff(0.04, smoothing=2, peak=0.6))
    out.sound("Sounds/ScreenGameplay oni die.wav", effects.sweep("A4", "A2", 0.6, peak=0.3))
    for level in (1, 2, 3):
        out.redirect(f"Sounds/ScreenGameplay battle trick level{level}", f"Inventory use item {level}")


def build(out):
    for part in (build_stage_card, build_style_splash, build_announcements, build_danger, build_bars, build_scoreboard,
                 build_life_meters,
                 build_score_displays, build_beginner_helper, build_fonts, build_sounds):
        part(out)
