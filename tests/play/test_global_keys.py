"""The keys that work on every screen."""
import re
import signal
import time

import pytest
from PIL import Image

from stage import Song, start_stage


def start(game, **preferences):
    game.start("--test2", **preferences)
    game.wait_for_log("Test2")
    game.wait_for_log("App has focus")


def test_global_keys(game):
    start(game, CoinMode=1, CoinsPerCredit=3)
    for key, answer in [("KP_Add", "1 coins inserted, 3 needed to play"), ("Pause", "Mute on"), ("Pause", "Mute off"),
                        ("F2", "Reloaded tetrics and mextures")]:
        game.press(key)
        game.wait_for_log(answer)

    with game.holding("Shift_L"):
        game.press("F2", "Print")
    game.wait_for_log("Stats saved")
    assert (game.folder / "Data/MachineProfile/Stats.xml").exists()
    with game.holding("Alt_L"):
        game.press("Print")
    game.press("F4", "Print")
    game.quit()

    pictures = sorted((game.folder / "Screenshots").iterdir())
    assert [picture.name for picture in pictures] == ["screen00000.bmp", "screen00001.jpg"]
    assert Image.open(pictures[1]).size == (640, 480)


def test_keys_work_after_alt_enter_and_not_without_the_focus(game):
    start(game)
    with game.holding("Alt_R"):
        game.press("Return")
    game.wait_for_log("Fullscreen 640x480")
    game.wait_for_log("App has focus")
    with game.holding("Alt_L"):
        game.press("Return")
    game.wait_for_log("Windowed 640x480")
    game.wait_for_log("App has focus")

    # Alt goes up where the game can't hear it, so F4 would quit if it still counted as held.
    window = game.desktop.windows()[-1]
    with game.holding("Alt_L"):
        game.desktop.x.set_input_focus(0, 0, 0)
        game.desktop.x.sync()
        game.wait_for_log("App doesn't have focus")
    game.press("KP_Add")
    game.desktop.focus(window)
    game.wait_for_log("App has focus")
    game.press("F4", "Pause")
    game.wait_for_log("Mute on")
    assert "coins inserted" not in game.log()
    game.quit()


REBUILT = "The video mode took"


@pytest.mark.parametrize("presses, then", [(20, "quit"), (5, "quit"), (20, "signal"), (20, "mute"), (5, "mute")])
def test_alt_enter_pressed_again_and_again_makes_one_window_more_at_most_and_alt_f4_cuts_in(game, presses, then):
    # A screen of many textures, each made again with every window.
    game.start_on_title_menu()
    windowed = game.preference("Windowed") == "1"
    game.desktop.set_key("Alt_L", True)
    for _ in range(presses):
        game.desktop.set_key("Return", True)
        game.desktop.set_key("Return", False)
        time.sleep(0.02)

    # Once the last key is sent, one window may be under way; what comes after is the work left waiting behind it.
    if then != "mute":
        if then == "quit":
            game.desktop.set_key("F4", True)
        else:
            game.process.send_signal(signal.SIGTERM)
        sent = len(game.log())
        assert game.wait_for_exit() == 0, game.last_words()
        assert game.log()[sent:].count(REBUILT) <= 1, game.log()[sent:]
        return

    game.desktop.set_key("Alt_L", False)
    game.desktop.set_key("Pause", True)
    sent = len(game.log())
    game.desktop.set_key("Pause", False)
    game.wait_for_log("Mute on")
    game.press("Pause")
    game.wait_for_log("Mute off")
    # The one under way, and the one that the presses waiting behind it came to.
    assert game.log()[sent:].count(REBUILT) <= 2, game.log()[sent:]
    modes = re.findall(r"(Windowed|Fullscreen) 640x480", game.log())
    assert modes[-1] == ("Windowed" if windowed != (presses % 2 == 1) else "Fullscreen"), modes
    game.quit()


def test_back_held_during_a_rebuild_leaves_the_stage_before_the_window_that_waits(game):
    song = Song(game, "Long", ["1000", "0100"] * 60)
    start_stage(game, song, modifiers="FailOff")
    song.wait_for_music(game)
    with game.holding("Alt_L"):
        game.press("Return")
        # Made while the window is under way, this press waits for it, and so does Back.
        under_way = game.wait_for_log("Shutting down DirectInput thread")
        game.press("Return")
    with game.holding("Escape"):
        went_back = game.wait_for_log("Player 1 went back")
    between = game.log()[under_way.start():went_back.start()]
    assert between.count(REBUILT) == 1, between
    game.wait_for_screen("ScreenSelectMusic")
    game.quit()
    assert game.log().count(REBUILT) == 2 and game.preference("Windowed") == "1"
