"""The options pages, the profiles and the key map, worked by keys."""
import shutil
import time

import pytest

from harness import read_ini, wait_until
from options import go_to_row, leave_page, open_page, start_on_options_menu


def change(game, page, line, *keys, save=True):
    open_page(game, page)
    go_to_row(game, "Screen" + page, line)
    game.press(*keys)
    leave_page(game, save)


def test_every_page_opens_and_closes_without_a_warning(game):
    start_on_options_menu(game)
    for page in ("Gameplay", "Appearance", "Graphic", "Sound", "Input", "Profile", "Machine"):
        open_page(game, page + "Options")
        leave_page(game, save=True)
    open_page(game, "MapControllers")
    game.press("Escape")
    game.wait_for_screen("ScreenOptionsMenu")
    game.press("Escape")
    game.wait_for_screen("ScreenTitleMenu")
    game.choose_on_title_menu("Exit")

    assert game.wait_for_exit() == 0
    assert game.warnings() == []
    assert "LEAK" not in game.log()
    assert "ROW_CONFIG used" not in game.log()


def test_every_operator_page_opens_and_leaves_without_a_warning(game):
    start_on_options_menu(game)
    # The clock is only looked at: it is set by Start on the last row, which no key here reaches.
    for page, screen, keys in (("Bookkeeping", None, ["Right"] * 4 + ["Escape"]),
                               ("SetTime", None, ["Down", "Right", "Down", "Left", "Escape"]),
                               ("TestInput", None, ["Escape"]),
                               ("TestLights", None, ["Escape"]),
                               ("CenterImage", None, ["Escape"]),
                               ("ClearBookkeeping", "ScreenConfirmClearBookkeeping", ["Return"]),
                               ("ClearScores", "ScreenConfirmClearScores", ["Return"]),
                               ("ResetOptions", "ScreenConfirmResetOptions", ["Escape"])):
        open_page(game, page, screen)
        game.press(*keys)
        game.wait_for_screen("ScreenOptionsMenu")
    open_page(game, "DownloadStats", "ScreenOptionsMenu")
    game.quit()

    assert game.warnings() == []
    assert "Stats not saved - No memory cards ready." in game.log()
    for message in ("Bookkeeping data cleared", "Machine stats cleared", "reset to factory defaults", "system clock"):
        assert message not in game.log()


def test_the_clock_is_set_from_the_last_row_only(game):
    start_on_options_menu(game)
    open_page(game, "SetTime")
    # Start moves down the rows until the last. The harness leaves the program no right to set the clock.
    game.press(*["Return"] * 5)
    assert "system clock" not in game.log()
    game.press("Return")
    game.wait_for_screen("ScreenOptionsMenu")
    [refusal] = [warning for warning in game.warnings() if "system clock" in warning]
    assert refusal.startswith("Couldn't set the system clock") and "not permitted" in refusal


# The year, on the first row of the clock.
YEAR = (350, 128, 450, 152)


def test_the_chosen_row_of_the_clock_can_always_be_read(game):
    start_on_options_menu(game)
    open_page(game, "SetTime")
    # Its colour shifts once a second; at no point may the digits fade into their dark box.
    brightest = []
    for _ in range(12):
        brightest.append(max(sum(pixel) / 3 for pixel in game.screenshot().crop(YEAR).getdata()))
        time.sleep(0.1)
    assert min(brightest) > 160, brightest


def test_changes_outlast_a_restart_unless_left_by_back(game):
    start_on_options_menu(game, GlobalOffsetSeconds=-0.035)
    change(game, "SoundOptions", "SoundVolume", "Left")
    change(game, "GameplayOptions", "DefaultFailType", "Left")
    change(game, "GraphicOptions", "DisplayResolution", "Right")
    change(game, "InputOptions", "AutoPlay", "Right", save=False)
    assert game.screenshot().size == (800, 600)
    # Killed, so that only what the pages saved is left.
    game.process.kill()

    start_on_options_menu(game)
    assert game.screenshot().size == (800, 600)
    change(game, "SoundOptions", "SoundVolume", "Left")
    game.quit()
    assert [float(game.preference(key)) for key in ("SoundVolume", "GlobalOffsetSeconds", "AutoPlay")] == [0.8, -0.035, 0]
    assert read_ini(game.folder / "Data/GamePrefs.ini")["dance"]["DefaultModifiers"] == "FailOff"


@pytest.mark.parametrize("threaded", [1, 0])
@pytest.mark.parametrize("moment", ["ScreenManager::ThemeChanged", "Windowed 640x480"])
@pytest.mark.parametrize("key", ["Escape", "F4"])
def test_a_key_made_while_another_language_loads_is_acted_on_once_it_has(game, key, moment, threaded):
    # The texts are reloaded first, then the window is made anew. Alt goes down before all that and stays down.
    languages = game.folder / "Themes/default/Languages"
    shutil.copy(languages / "english.ini", languages / "other.ini")
    start_on_options_menu(game, ThreadedInput=threaded)
    open_page(game, "AppearanceOptions")
    go_to_row(game, "ScreenAppearanceOptions", "Language")
    game.press("Right", "Return", "Return")
    with game.holding(*["Alt_L"] * (key == "F4")):
        game.wait_for_log(moment, timeout=10)
        game.press(key, seconds=0.01)
        if key == "F4":
            assert game.wait_for_exit() == 0, game.last_words()
    if key == "Escape":
        game.wait_for_screen("ScreenTitleMenu", timeout=10)


def test_a_remapped_key_works_after_a_restart(game):
    start_on_options_menu(game)
    open_page(game, "MapControllers")
    game.press(*["Down"] * 4, "Return", "g")
    wait_until(lambda: f"0-6=0-{ord('g')}," in game.read("Data/Keymaps.ini"), "G to be saved as Start")
    game.press("Escape")
    game.wait_for_screen("ScreenOptionsMenu")
    game.process.kill()

    game.start()
    game.wait_for_screen("ScreenLogo")
    game.press("g")
    game.wait_for_screen("ScreenTitleMenu")


def test_a_profile_is_created_renamed_and_deleted(game):
    # The page is made again after each change, with the cursor where it was.
    at = [0]

    def act(row, question, *answer):
        game.press(*["Down"] * (row - at[0]), "Right", "Return")
        at[0] = row
        game.wait_for_screen(question)
        game.press(*answer, "Return")
        game.wait_for_log("Loading screen ScreenProfileOptions")
        game.wait_for_screen("ScreenProfileOptions")
        return [read_ini(path)["Editable"]["DisplayName"] for path in game.folder.glob("Data/LocalProfiles/*/Editable.ini")]

    start_on_options_menu(game)
    open_page(game, "ProfileOptions")
    assert act(2, "ScreenTextEntry", *"ada") == ["ada"]
    assert act(4, "ScreenTextEntry", "BackSpace", *"ele") == ["adele"]
    game.press(*["Up"] * 4, "Right")
    leave_page(game, save=True)
    assert game.preference("DefaultLocalProfileIDP1") == "00000000"

    open_page(game, "ProfileOptions")
    at[0] = 0
    assert act(3, "ScreenPrompt", "Left") == []
    assert game.warnings() == []
