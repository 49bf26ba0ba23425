"""What a theme author is asked when an element is missing, and what a player is told when the game has to stop."""
import os
import re
import signal

import pytest
from Xlib import X
from Xlib.ext import xtest

from harness import Desktop, Game, wait_until
from test_startup import children_of, has_ended, lost_display_line

QUESTION = 'Dialog: The theme element "Graphics/ScreenTitleMenu cursor" is missing.'
NOT_FOUND = "Theme element 'Graphics/ScreenTitleMenu cursor' could not be found"


def open_title_menu_without_its_cursor(game, **preferences):
    """Gives a function that puts the picture back."""
    path, = game.folder.glob("Themes/default/Graphics/ScreenTitleMenu cursor*")
    hidden = path.rename(game.folder / "hidden")
    game.start(**preferences)
    game.wait_for_screen("ScreenLogo")
    game.press("Return")
    return lambda: hidden.rename(path)


def wait_for_box(game):
    """Until the box has taken the keyboard from the game. It has the title of the game's window."""
    game.wait_for_log(QUESTION)
    box, = wait_until(lambda: game.desktop.windows_titled("Torvell 2")[1:], "the box")
    wait_until(lambda: game.desktop.x.get_input_focus().focus == box, "the box to take the keyboard")
    return box


def click_abort(game, box):
    """The first of three buttons, which stand centred along the bottom."""
    place = box.get_geometry()
    xtest.fake_input(game.desktop.x, X.MotionNotify, x=place.x + place.width // 2 - 90, y=place.y + place.height - 28)
    xtest.fake_input(game.desktop.x, X.ButtonPress, 1)
    xtest.fake_input(game.desktop.x, X.ButtonRelease, 1)
    game.desktop.x.sync()


def test_retry_asks_again_until_the_file_is_back(game):
    put_back = open_title_menu_without_its_cursor(game)
    wait_for_box(game)
    game.press("Return")
    wait_for_box(game)
    put_back()
    game.press("Return")
    game.wait_for_screen("ScreenTitleMenu")
    assert game.warnings() == []


def test_ignore_goes_on_with_a_placeholder(game):
    open_title_menu_without_its_cursor(game)
    wait_for_box(game)
    game.press("Escape")
    game.wait_for_screen("ScreenTitleMenu")
    assert NOT_FOUND in game.warnings()[0]
    # The box gave the keyboard back to the game.
    game.quit()


def test_abort_ends_the_game_with_the_reason(game):
    open_title_menu_without_its_cursor(game)
    click_abort(game, wait_for_box(game))
    wait_until(lambda: f"Error: {NOT_FOUND}" in game.read("output.txt"), "the error")


def test_a_missing_metric_asks_with_the_buttons_that_its_box_has(game):
    metrics = game.folder / "Themes/default/metrics.ini"
    whole = metrics.read_text()
    metrics.write_text(whole.replace("\nSecondsBeforeAttract=60\n", "\n", 1))
    game.start()
    game.wait_for_screen("ScreenLogo")
    game.press("Return")
    question = game.wait_for_log(r"Dialog: (The theme metric 'ScreenTitleMenu-SecondsBeforeAttract' .*)")[1]
    assert "Retry" in question and "Ignore" in question and "Abort" in question and "Cancel" not in question
    box, = wait_until(lambda: game.desktop.windows_titled("Torvell 2")[1:], "the box")
    wait_until(lambda: game.desktop.x.get_input_focus().focus == box, "the box to take the keyboard")
    metrics.write_text(whole)
    game.press("Return")
    game.quit()


def test_full_screen_is_never_held_up_by_a_box(game):
    open_title_menu_without_its_cursor(game, Windowed=0)
    game.wait_for_screen("ScreenTitleMenu")
    assert NOT_FOUND in game.warnings()[0]


@pytest.fixture
def small_game(tmp_path):
    """On the smallest screen that the game is made for, with no window manager to give a box the keyboard."""
    with Desktop("640x480") as desktop, Game(tmp_path / "game", desktop) as game:
        yield game


def wait_for_error_box(game):
    """Until the box has the keyboard, which it takes itself. Checks that the whole box is on the screen."""
    box, = wait_until(lambda: game.desktop.windows_titled("Torvell Error"), "the error box")
    wait_until(lambda: game.desktop.x.get_input_focus().focus == box, "the box to take the keyboard")
    place = box.get_geometry()
    assert place.x >= 0 and place.y >= 0 and place.x + place.width <= 640 and place.y + place.height <= 480, place


@pytest.mark.parametrize("player", ["3", "a-name-far-too-long-" * 20])
def test_a_fatal_error_is_printed_and_its_box_closes_on_return(small_game, player):
    small_game.start(f"--player={player}", errors="errors.txt")
    wait_for_error_box(small_game)
    assert f'Error: Invalid argument "--player={player}"' in small_game.read("errors.txt")
    small_game.press("Return")
    assert small_game.wait_for_exit() != 0


def click_first_button(game, box):
    """The leftmost of the buttons along the bottom, found by where the box's background ends."""
    place = box.get_geometry()
    picture = game.screenshot()
    y = place.height - 28
    left = next(x for x in range(place.width) if picture.getpixel((x, y)) != picture.getpixel((1, y)))
    xtest.fake_input(game.desktop.x, X.MotionNotify, x=place.x + left + 20, y=place.y + y)
    xtest.fake_input(game.desktop.x, X.ButtonPress, 1)
    xtest.fake_input(game.desktop.x, X.ButtonRelease, 1)
    game.desktop.x.sync()


def test_view_log_shows_the_end_of_the_log_where_no_program_can_open_it(small_game, tmp_path):
    # As on a cabinet: the desktop's opener finds nothing to show the file with.
    opener = tmp_path / "bin/xdg-open"
    opener.parent.mkdir()
    opener.write_text("#!/bin/sh\nexit 3\n")
    opener.chmod(0o755)
    small_game.start("--player=3", env={"PATH": f"{opener.parent}:{os.environ['PATH']}"})
    wait_for_error_box(small_game)
    click_first_button(small_game, small_game.desktop.windows_titled("Torvell Error")[0])

    shown, = wait_until(lambda: small_game.desktop.windows_titled("log.txt"), "the end of the log")
    wait_until(lambda: small_game.desktop.x.get_input_focus().focus == shown, "its box to take the keyboard")
    small_game.press("Return")
    wait_for_error_box(small_game)
    small_game.press("Return")
    assert small_game.wait_for_exit() != 0


def test_the_crash_box_fits_and_closes_on_return(small_game):
    small_game.start()
    small_game.wait_for_screen("ScreenLogo")
    os.kill(small_game.process.pid, signal.SIGSEGV)
    wait_for_error_box(small_game)
    small_game.press("Return")
    assert small_game.wait_for_exit() != 0
    assert "Crash reason: Access Violation" in small_game.read("crashinfo.txt")


def start_with_a_fatal_error(game):
    game.start("--player=3")
    return 'Invalid argument "--player=3"'


def start_without_a_sound_driver(game):
    game.start(SoundDrivers="Nonexistent")
    return "Couldn't find a sound driver that works"


def start_with_a_broken_theme(game):
    with open(game.folder / "Themes/default/metrics.ini", "a", encoding="utf-8") as metrics:
        metrics.write("\n[Common]\nInitialScreen=ScreenNowhere\nFirstRunInitialScreen=ScreenNowhere\n")
    game.start()
    return "ScreenNowhere"


def start_and_crash(game):
    game.start()
    game.wait_for_screen("ScreenLogo")
    os.kill(game.process.pid, signal.SIGSEGV)
    return "Crash reason: Access Violation"


def ask_about_a_missing_element(game):
    open_title_menu_without_its_cursor(game)
    return None


@pytest.mark.parametrize("ended_by", ["Alt+F4", "SIGHUP"])
@pytest.mark.parametrize("raise_box, title", [
    (start_with_a_fatal_error, "Torvell Error"),
    (start_without_a_sound_driver, "Torvell Error"),
    (start_with_a_broken_theme, "Torvell Error"),
    (start_and_crash, "Torvell Error"),
    (ask_about_a_missing_element, "Torvell 2"),
])
def test_alt_f4_or_a_signal_ends_the_game_from_every_box(game, raise_box, title, ended_by):
    error = raise_box(game)
    # The game's own window has the title of a question's box.
    box, = wait_until(lambda: game.desktop.windows_titled(title)[0 if error else 1:], "the box" + game.last_words())
    wait_until(lambda: game.desktop.x.get_input_focus().focus == box, "the box to take the keyboard")
    if ended_by == "Alt+F4":
        with game.holding("Alt_L", "F4"):
            status = game.wait_for_exit()
    else:
        game.process.send_signal(signal.SIGHUP)
        status = game.wait_for_exit()
    if error:
        assert status == 1
        assert error in game.read("output.txt")
    else:
        # A question is no error: the game ends as Alt+F4 ends it in play, and asks nothing more.
        assert status == 0, game.last_words()
        assert game.log().count(QUESTION) == 1
    # The box went with the game.
    wait_until(lambda: not game.desktop.windows_titled(title), "the box to go")


@pytest.mark.parametrize("raise_box, title", [(start_with_a_fatal_error, "Torvell Error"),
                                              (ask_about_a_missing_element, "Torvell 2"),
                                              (start_and_crash, "Torvell Error")], ids=["error", "question", "crash"])
def test_the_display_lost_under_a_box_is_told_once_by_the_game_alone(game, raise_box, title):
    error = raise_box(game)
    box, = wait_until(lambda: game.desktop.windows_titled(title)[0 if error else 1:], "the box" + game.last_words())
    wait_until(lambda: game.desktop.x.get_input_focus().focus == box, "the box to take the keyboard")
    # The box's process is a copy of the game's, which must neither tell of the loss nor save as the game would.
    box_process, = children_of(game.process.pid)
    game.desktop.process.kill()
    game.desktop.process.wait()
    assert game.wait_for_exit() == 1, game.last_words()

    said = lost_display_line(game.desktop.name)
    printed = game.read("output.txt")
    # The crash box is a program of its own, which tells of the crash alone.
    crashed = raise_box is start_and_crash
    assert len(re.findall(rf"^{re.escape(said)}$", printed, re.MULTILINE)) == (0 if crashed else 1), printed[-1500:]
    assert "X connection to" not in printed, printed[-1500:]
    assert game.log().count(said) == (0 if error else 1), game.last_words()
    if crashed:
        assert error in game.read("crashinfo.txt")
    elif error:
        assert f"Error: {error}" in printed
    wait_until(lambda: has_ended(box_process), "the box's process to end")
    assert bool(game.read("crashinfo.txt")) == crashed
