"""Where the theme's metrics send the game: every screen class as the first one, and routes that never show a screen."""
import re

import pytest

from harness import wait_until

STYLE = "The Style has not been set.  A theme must set the Style before loading {}."

# What each class does as the first screen of a game in which nobody has chosen anything: None where a screen opens
# (itself or one that it passes on to), otherwise the error that ends the game.
FIRST_SCREENS = {
    "ScreenAttract": None,
    "ScreenBookkeeping": None,
    "ScreenBranch": "On screen 'ScreenBranch' no conditions are true",
    "ScreenCaution": "The theme's screens go round in a loop, each leaving before it is shown: "
                     "ScreenCaution -> ScreenSelectStyle -> ScreenCaution",
    "ScreenCenterImage": None,
    "ScreenClearBookkeepingData": None,
    "ScreenClearMachineStats": None,
    "ScreenCredits": None,
    "ScreenDemonstration": None,
    "ScreenDownloadMachineStats": None,
    "ScreenEdit": "The Song has not been set.  A theme must set the Song before loading ScreenEdit.",
    "ScreenEditCoursesMenu": None,
    "ScreenEditMenu": None,
    "ScreenEnding": None,
    "ScreenEvaluation": None,
    "ScreenExit": None,
    "ScreenEz2SelectMusic": STYLE.format("ScreenEz2SelectMusic"),
    "ScreenEz2SelectPlayer": None,
    "ScreenGameOver": None,
    "ScreenGameplay": None,
    "ScreenHowToPlay": None,
    "ScreenInsertCredit": None,
    # Passed over, as the preference HowToPlay is off, to the song selection.
    "ScreenInstructions": STYLE.format("ScreenSelectMusic"),
    "ScreenJukebox": STYLE.format("ScreenJukebox"),
    "ScreenJukeboxMenu": None,
    "ScreenLogo": None,
    "ScreenMapControllers": None,
    "ScreenMusicScroll": None,
    "ScreenNameEntry": None,
    "ScreenNameEntryTraditional": None,
    "ScreenNetEvaluation": None,
    "ScreenNetSelectMusic": None,
    "ScreenNetworkOptions": None,
    "ScreenOptionsMaster": "ScreenOptionsMaster::LineNames is empty.",
    "ScreenPlayerOptions": STYLE.format("ScreenPlayerOptions"),
    "ScreenProfileOptions": None,
    "ScreenRanking": None,
    "ScreenReloadSongs": None,
    "ScreenResetToDefaults": None,
    "ScreenSandbox": None,
    # Passed over, as no mode has characters, to the song selection.
    "ScreenSelectCharacter": STYLE.format("ScreenSelectMusic"),
    "ScreenSelectDifficulty": None,
    "ScreenSelectGroup": STYLE.format("ScreenSelectGroup"),
    "ScreenSelectMaster": 'Screen "ScreenSelectMaster" does not set any choices',
    "ScreenSelectMode": None,
    "ScreenSelectMusic": STYLE.format("ScreenSelectMusic"),
    "ScreenSelectStyle": None,
    "ScreenSelectStyle5th": None,
    "ScreenSetTime": None,
    "ScreenSongOptions": None,
    "ScreenStage": None,
    "ScreenStyleSplash": STYLE.format("ScreenStyleSplash"),
    "ScreenTest": None,
    "ScreenTestFonts": None,
    "ScreenTestInput": None,
    "ScreenTestLights": None,
    "ScreenTestSound": None,
    "ScreenTitleMenu": None,
    "ScreenUnlock": None,
}


def first_screen(screen):
    """Both metrics: a fresh game folder starts on the first, and the game comes back to the second."""
    return [f"--metric=Common::{metric}={screen}" for metric in ("FirstRunInitialScreen", "InitialScreen")]


def fatal_error(game):
    """The error that ended the game, once it is shown."""
    match = re.search(r"^Error: (.*)$", game.read("output.txt"), re.MULTILINE)
    return match and match[1]


def close_error_box(game):
    box = wait_until(lambda: game.desktop.windows_titled("Torvell Error"), "the error box")
    game.desktop.focus(box[0])
    wait_until(lambda: game.press("Return") or game.process.poll() is not None, "the box to close")
    return game.wait_for_exit()


@pytest.mark.parametrize("screen", FIRST_SCREENS)
def test_every_screen_class_opens_first_or_says_what_it_lacks(game, screen):
    # In full screen, as the game starts by default, a theme author's questions about missing metrics pass unseen.
    game.start(*first_screen(screen), Windowed=0)
    shown = wait_until(lambda: re.search(r"Screen (\w+) is ready", game.log()) or fatal_error(game)
                       or game.process.poll() is not None, f"{screen} to open or stop")
    assert not game.read("crashinfo.txt"), game.read("crashinfo.txt")[:3000]

    expected = FIRST_SCREENS[screen]
    if expected is None:
        assert isinstance(shown, re.Match), game.last_words()
        # ScreenExit ends the game by itself.
        if screen != "ScreenExit":
            game.quit()
        assert game.wait_for_exit() == 0
    else:
        assert shown == expected, game.last_words()
        assert close_error_box(game) == 1
    assert len(re.findall("Loading screen", game.log())) <= 10
    assert not game.read("crashinfo.txt")


@pytest.mark.parametrize("route, preferences, loop", [
    # Nobody has joined, so no style can be chosen, and the style selection sends the game back to the first screen.
    ("ScreenCaution", {}, "ScreenCaution -> ScreenSelectStyle -> ScreenCaution"),
    # Without a credit the title menu gives way to the first screen, which is itself.
    ("ScreenTitleMenu", dict(CoinMode=1), "ScreenTitleMenu -> ScreenTitleMenu"),
])
def test_a_route_round_screens_that_never_show_stops_with_the_loop_named(game, route, preferences, loop):
    # The game has been started before, so it starts where it comes back to.
    game.start(f"--metric=Common::InitialScreen={route}", FirstRun=0, **preferences)
    wait_until(lambda: fatal_error(game), "the error" + game.last_words())

    assert fatal_error(game) == f"The theme's screens go round in a loop, each leaving before it is shown: {loop}"
    assert len(re.findall(f"Loading screen {route}\n", game.log())) <= 10
    assert close_error_box(game) == 1
    assert not game.read("crashinfo.txt")


def test_alt_f4_quits_while_screens_pass_each_other_on(game):
    # A long way of notices that are passed over, none shown and none twice: no screen takes a key all that while.
    count = 20000
    with open(game.folder / "Themes/default/metrics.ini", "a", encoding="utf-8") as metrics:
        for i in range(count):
            metrics.write(f"\n[Pass{i}]\nClass=ScreenCaution\nNextScreen=Pass{i + 1}\n")
        metrics.write(f"\n[Pass{count}]\nClass=ScreenLogo\n")
    game.start(*first_screen("Pass0"))
    game.wait_for_log(r"Loading screen Pass100\n")

    game.quit()
    last = max(map(int, re.findall(r"Loading screen Pass(\d+)", game.log())))
    assert last < count / 2
