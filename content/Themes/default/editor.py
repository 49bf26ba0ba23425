"""The step editor and the course editor."""
from kit import effects, svg, theme
from kit.palette import DIM, INK, LINE, P1, P2, RAISED

MENU_WIDTH, MENU_HEIGHT = 600, 352
PANEL_WIDTH = 120

SHARED_SOUNDS = {
    "RowMenu row": "_move",
    "RowMenu value": "_change",
    "ScreenEdit line": "_move",
    "ScreenEdit snap": "_change",
    "ScreenEdit assist tick": "ScreenGameplay assist tick",
    "ScreenEditMenu create": "ScreenEdit save",
    "EditCoursesMenu save": "ScreenEdit save",
}


def rule(y):
    return svg.rect(16, y, MENU_WIDTH - 32, 1, LINE)


def build_menus(out):
    theme.header(out, "ScreenEditMenu", "EDIT STEPS")
    theme.header(out, "ScreenEditCoursesMenu", "EDIT COURSES")

    # The banners stand above the panel.
    rows = svg.panel(0, 84, MENU_WIDTH, MENU_HEIGHT - 84, 10)
    out.graphic("Graphics/EditMenu frame", MENU_WIDTH, MENU_HEIGHT,
                rows + rule(163) + rule(311) + svg.line([(294, 30), (306, 40), (294, 50)], DIM, 3))
    out.graphic("Graphics/EditCoursesMenu frame", MENU_WIDTH, MENU_HEIGHT, rows + rule(187))
    out.graphic("Graphics/EditCoursesSongMenu frame", MENU_WIDTH, MENU_HEIGHT,
                svg.panel(0, 0, MENU_WIDTH, MENU_HEIGHT, 10) + svg.text(18, 28, "COURSE ENTRY", 18, P1, "start")
                + svg.label(MENU_WIDTH - 18, 28, "Enter takes it over and clears its modifiers", 12, DIM, "end")
                + svg.rect(16, 52, MENU_WIDTH - 32, 2, svg.NEON))

    out.graphic("Graphics/RowMenu cursor", 588, 32, svg.panel(0, 0, 588, 32, 8, RAISED, P1, 1.5))
    for name, degrees in dict(left=180, right=0).items():
        out.graphic(f"Graphics/RowMenu {name}", 16, 16,
                    svg.place(8, 8, svg.line([(-2.5, -5.5), (3, 0), (-2.5, 5.5)], P1, 2.5), degrees=degrees))


def side_panel(title, colour, edge, title_x):
    return (svg.rect(0, 0, PANEL_WIDTH, 480, INK, opacity=0.92) + svg.rect(edge, 0, 1, 480, LINE)
            + svg.text(title_x, 29, title, 13, colour, "start") + svg.rect(title_x, 35, PANEL_WIDTH - 12, 1.5, colour))


def build_step_editor(out):
    out.animation("BGAnimations/ScreenEdit background", dict(File=theme.shared("_stage")),
                  theme.quad_layer(0, 0, 640, 480, f"diffuse,{INK};diffusealpha,0.6"))
    out.redirect("BGAnimations/ScreenEdit in", "_fade in")
    out.redirect("BGAnimations/ScreenEdit out", "_fade out")
    out.graphic("Graphics/ScreenEdit help", PANEL_WIDTH, 480, side_panel("STEP EDITOR", P1, PANEL_WIDTH - 1, 4))
    out.graphic("Graphics/ScreenEdit Info", PANEL_WIDTH, 480, side_panel("CHART", P2, 0, 6))


def build_sounds(out):
    out.sound("Sounds/ScreenEdit marker.wav", effects.tick("C6"))
    out.sound("Sounds/ScreenEdit switch.wav", effects.sweep("E5", "A5"))
    out.sound("Sounds/ScreenEdit save.wav", effects.chime("C5 E5 A5", step=0.06))
    for name, target in SHARED_SOUNDS.items():
        out.redirect(f"Sounds/{name}", target)


def build(out):
    build_menus(out)
    build_step_editor(out)
    build_sounds(out)
