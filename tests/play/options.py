"""Steps through the options screens."""
from harness import read_ini


def cursor_rows(game):
    """Where the cursor of each page was left, by the page's name. A page opens on its first row, but the menu comes
    back on the row that opened the page before."""
    if not hasattr(game, "cursor_rows"):
        game.cursor_rows = {}
    return game.cursor_rows


def go_to_row(game, page, line):
    """From the row that the page's cursor is on."""
    lines = read_ini(game.folder / "Themes/default/metrics.ini")[page]["LineNames"].split(",")
    steps = lines.index(line) - cursor_rows(game).get(page, 0)
    game.press(*(["Down"] * steps if steps > 0 else ["Up"] * -steps))
    cursor_rows(game)[page] = lines.index(line)


def start_on_options_menu(game, *arguments, **preferences):
    game.start_on_title_menu(*arguments, **preferences)
    cursor_rows(game).clear()
    game.choose_on_title_menu("Options")
    game.wait_for_screen("ScreenOptionsMenu")


def open_page(game, entry, screen=None):
    """From the options menu. An entry's screen is named after it, as a rule."""
    go_to_row(game, "ScreenOptionsMenu", entry)
    cursor_rows(game).pop(screen or "Screen" + entry, None)
    game.press("Return")
    game.wait_for_screen(screen or "Screen" + entry)


def leave_page(game, save):
    game.press(*(["Return", "Return"] if save else ["Escape"]))
    game.wait_for_screen("ScreenOptionsMenu")
