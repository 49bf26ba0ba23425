"""Steps through the options screens."""
from harness import read_ini


def go_to_row(game, page, line):
    """From the first row of a page."""
    lines = read_ini(game.folder / "Themes/default/metrics.ini")[page]["LineNames"].split(",")
    game.press(*["Down"] * lines.index(line))


def start_on_options_menu(game, *arguments, **preferences):
    game.start_on_title_menu(*arguments, **preferences)
    game.choose_on_title_menu("Options")
    game.wait_for_screen("ScreenOptionsMenu")


def open_page(game, entry, screen=None):
    """From a fresh options menu. An entry's screen is named after it, as a rule."""
    go_to_row(game, "ScreenOptionsMenu", entry)
    game.press("Return")
    game.wait_for_screen(screen or "Screen" + entry)


def leave_page(game, save):
    game.press(*(["Return", "Return"] if save else ["Escape"]))
    game.wait_for_screen("ScreenOptionsMenu")
