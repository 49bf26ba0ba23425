"""A second theme, and preferences edited by hand, broken one way at a time: the game goes on with what works."""
import random
import time

import pytest

from harness import update_ini
from results import empty_library, go_to_wheel, pass_through
from stage import Song

SECOND_THEME = "Second"
WALK = ["1000", "0100", "0010", "0001"]


def choose_second_theme(game, metrics):
    """A theme beside the default one, chosen as the options screen would leave it."""
    folder = game.folder / "Themes" / SECOND_THEME
    folder.mkdir()
    (folder / "metrics.ini").write_bytes(metrics)
    update_ini(game.folder / "Data/GamePrefs.ini", {"dance": {"Theme": SECOND_THEME}, "Options": {"Game": "dance"}})


@pytest.mark.parametrize("metrics, warning", [
    (random.Random(1).randbytes(5000), None),
    # Counts far beyond the parts that the theme names.
    (b"[ScreenSelect]\nNumCodes=2000000000\n[MusicWheel]\nNumSectionColors=2000000000\n"
     b"[ScreenSelectMaster]\nNumIconParts=2000000000\n",
     "MusicWheel::NumSectionColors is 2000000000, but number 5 is missing; only 4 are used."),
], ids=["garbage", "counts"])
def test_a_broken_second_theme_leaves_the_default_to_play_with(game, metrics, warning):
    choose_second_theme(game, metrics)
    go_to_wheel(game, FirstRun=0)

    assert f'SwitchThemeAndLanguage: "{SECOND_THEME}"' in game.log()
    if warning:
        assert warning in game.warnings()
    game.quit()


def test_preferences_that_no_options_screen_offers_still_play_a_stage(game):
    empty_library(game)
    song = Song(game, "Short", WALK)
    go_to_wheel(game, NumArcadeStages=0, CourseSortOrder=99, GlobalOffsetSeconds="nan", LongVerSeconds=-1)
    time.sleep(1)  # the wheel slides in
    game.press("Return")
    song.play(game)
    pass_through(game, "ScreenEvaluationStage")

    assert "Data/Torvell.ini: CourseSortOrder=99 makes no sense; using 0." in game.warnings()
    assert not game.read("crashinfo.txt")
    game.quit()
