"""What every screen shares: the stage behind it, its bars, its ways in and out, and the common sounds."""
from kit import effects, svg, theme
from kit.palette import ACCENT, BLUE, GREEN, INK, LINE, P1, P2, PANEL, PURPLE, RED, TEXT, VIOLET, mix

HORIZON = 330
FADE_SECONDS = 0.25


def stage():
    sky = svg.rect(0, 0, 640, 480, svg.down(INK, "#1B1148", "#2A1560", "#140E33"))
    rays = "".join(svg.line([(320 + i * 22, HORIZON), (320 + i * 130, 480)], P2, 0.8) for i in range(-15, 16))
    rungs = "".join(svg.line([(0, y), (640, y)], P2, 0.8) for y in (HORIZON + 150 * (i / 9) ** 2 for i in range(9)))
    dusk = svg.rect(0, HORIZON, 640, 480 - HORIZON, svg.down(INK + "00", INK + "90"))
    return sky + svg.group(rays + rungs, opacity=0.17) + dusk


def build_stage(out):
    out.graphic("Graphics/_stage", 640, 480, stage())
    out.graphic("Graphics/_light", 256, 256, svg.glow(128, 128, 128, "#FFFFFF"), scale=1)
    out.graphic("Graphics/_spark", 8, 8, svg.glow(4, 4, 4, "#FFFFFF"))
    out.animation(
        "BGAnimations/_stage",
        dict(File=theme.shared("_stage")),
        dict(File=theme.shared("_light"),
             OnCommand=f"x,440;y,300;zoom,2;diffuse,{P2}40;bob;effectperiod,24;effectmagnitude,110,14,0"),
        dict(Type="particles", File=theme.shared("_spark (32bpp) (res 8x8).png"), NumParticles=18, ZoomMin=0.4,
             ZoomMax=0.9, VelocityXMin=-3, VelocityXMax=3, VelocityYMin=-12, VelocityYMax=-4,
             OnCommand=f"diffuse,{P1}70"))
    out.graphic("Graphics/Common fallback background", 640, 480, stage() + svg.glow(440, 300, 256, P2, 0.25))


def build_bars(out):
    out.graphic("Graphics/_bar top", 640, 46, svg.rect(0, 0, 640, 44, INK, opacity=0.92) + svg.rect(0, 44, 640, 2, svg.NEON))
    out.graphic("Graphics/_bar bottom", 640, 32, svg.rect(0, 0, 640, 32, INK, opacity=0.92))


def build_transitions(out):
    def fade(start, end):
        return theme.quad_layer(0, 0, 640, 480, f"diffuse,{INK};diffusealpha,{start};linear,{FADE_SECONDS};diffusealpha,{end}")

    out.animation("BGAnimations/_fade in", fade(1, 0))
    out.animation("BGAnimations/_fade out", fade(0, 1))
    out.animation("BGAnimations/_nothing", LengthSeconds=0)
    out.redirect("BGAnimations/Common back", "_fade out")


def build_banners(out):
    for name, title, first, second in (("Common fallback banner", "TORVELL 2", LINE, PURPLE),
                                       ("Banner all music", "ALL MUSIC", BLUE, P2),
                                       ("Banner sort", "SORT", BLUE, GREEN),
                                       ("Banner mode", "MODE", VIOLET, BLUE),
                                       ("Banner roulette", "ROULETTE", RED, ACCENT),
                                       ("Banner random", "RANDOM", GREEN, VIOLET)):
        theme.banner(out, "Graphics/" + name, title, mix(first, INK, 0.45), mix(second, INK, 0.25))


def build_sounds(out):
    sounds = {
        "Common start": effects.chime("A4 E5 A5", step=0.045),
        "Common back": effects.chime("E5 A4", ring=0.25),
        "Common coin": effects.chime("E6 A6", step=0.07, ring=0.5, brightness=2),
        "Common invalid": effects.chime("B3 B3", step=0.09, ring=0.12, brightness=3),
        "Common screenshot": effects.puff(0.12, smoothing=2),
        "MemoryCardManager ready": effects.chime("C5 E5 G5"),
        "MemoryCardManager error": effects.chime("F4 B3", step=0.12, brightness=3),
        "MemoryCardManager too late": effects.chime("E5 D5 B4", step=0.1),
        "MemoryCardManager disconnect": effects.chime("G5 E5 C5"),
        "Inventory aquire item": effects.chime("A5 C6 E6", step=0.04),
        "Inventory use item 1": effects.sweep("A4", "A5"),
        "Inventory use item 2": effects.sweep("A4", "E6"),
        "Inventory use item 3": effects.sweep("A4", "A6", 0.4),
        "Inventory item ending": effects.sweep("A5", "A4"),
        # For screens to redirect to.
        "_move": effects.tick("E5"),
        "_change": effects.tick("A5"),
        "_silent": effects.silence(),
    }
    for name, samples in sounds.items():
        out.sound(f"Sounds/{name}.wav", samples)


def build(out):
    out.picture("Graphics/_white.png", 8, 8, svg.rect(0, 0, 8, 8, "#FFFFFF"))
    out.picture("Graphics/_blank.png", 8, 8, "")
    out.picture("Graphics/Common window icon.png", 64, 64, svg.panel(0, 0, 64, 64, 14, opacity=1) + svg.arrow(32, 32, P1, size=54))

    # What is shown in place of an element that a theme lacks.
    out.graphic("Graphics/_missing", 32, 32, svg.panel(0, 0, 32, 32, 6, PANEL, RED) + svg.text(16, 16, "?", 22, TEXT))
    out.redirect("BGAnimations/_missing", "_nothing")
    out.redirect("Sounds/_missing", "_silent")

    build_stage(out)
    build_bars(out)
    build_transitions(out)
    build_banners(out)
    build_sounds(out)
