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


# Numbers no player means, each in the preference files, a chart or the theme, with what the warning says of it.
NONSENSE = {
    "preferences": dict(
        preferences=dict(JudgeWindowScale="1e9", JudgeWindowAdd=-1, NumArcadeStages=20000000,
                         GlobalOffsetSeconds="1e9", BGBrightness=-7, RefreshRate=-5, SoundWriteAhead=2000000000,
                         SoundResampleQuality=99, MusicWheelSwitchSpeed=-7, MaxHighScoresPerListForMachine=-5,
                         MinPercentageForMachineSongHighScore=-1, CoinsPerCredit=0),
        metrics={"LifeMeterBar::NumStrips": 2000000000, "LifeMeterBar::NumChambers": 4},
        modifiers=None),
    "more preferences": dict(
        preferences=dict(JudgeWindowScale=-1, GlobalOffsetSeconds="1e30", SoundWriteAhead=-5, CoinsPerCredit=-3),
        metrics={"LifeMeterBar::NumStrips": 10, "LifeMeterBar::NumChambers": 10000000,
                 "ScreenNameEntryTraditional::NumAlphabetDisplayed": 100000},
        modifiers=None),
    "lives": dict(preferences={}, metrics={}, modifiers="battery, 99999999999 lives"),
}


@pytest.mark.parametrize("case", NONSENSE.values(), ids=NONSENSE.keys())
def test_numbers_that_make_no_sense_are_told_of_once_and_a_stage_still_plays(game, case):
    empty_library(game)
    song = Song(game, "Short", WALK, BPMS="0=120,2=nan,3=-50")
    if case["modifiers"]:
        update_ini(game.folder / "Data/GamePrefs.ini", {"dance": {"DefaultModifiers": case["modifiers"]}})
    metrics = [f"--metric={name}={value}" for name, value in case["metrics"].items()]
    go_to_wheel(game, "--metric=ScreenEvaluationStage::EndScreen=ScreenNameEntryTraditional", *metrics,
                **case["preferences"])
    time.sleep(1)  # the wheel slides in
    game.press("Return")
    song.play(game)
    pass_through(game, "ScreenEvaluationStage")
    # The last stage's results lead to the name entry.
    game.wait_for_screen("ScreenNameEntryTraditional" if "NumArcadeStages" not in case["preferences"]
                         else "ScreenSelectMusic")
    game.press("Left", "Left")

    warnings = game.warnings()

    def told_of(text):
        return [warning for warning in warnings if text in warning]

    # Start-up reads the preference files twice; each slip is told of once all the same.
    for key, value in case["preferences"].items():
        assert len(told_of(f"Data/Torvell.ini: {key}={value} makes no sense; using ")) == 1, (key, warnings)
    for name, value in case["metrics"].items():
        if value > 200:  # beyond what any of them can show
            assert len(told_of(f"{name} is {value}, but only ")) == 1, (name, warnings)
    if case["modifiers"]:
        assert len(told_of('"99999999999 lives" asks for more lives than a battery holds; 99 are used.')) == 1
    assert len(told_of("has a tempo of nan at beat 2.000; ignored.")) == 1
    assert len(told_of("has a tempo of -50 at beat 3.000; ignored.")) == 1
    assert not game.read("crashinfo.txt")
    game.quit()


def test_a_folder_where_a_saved_file_should_be_is_told_of_once_and_kept(game):
    (game.folder / "Data/Static.ini").write_text((game.folder / "Data/Torvell.ini").read_text())
    names = ("Torvell.ini", "Coins.dat", "MachineProfile/Stats.xml")
    for name in names:
        path = game.folder / "Data" / name
        path.unlink(missing_ok=True)
        path.mkdir(parents=True)
        (path / "kept.txt").write_text("mine")

    game.start()
    game.wait_for_log(r"Screen \w+ is ready")
    for _ in range(2):
        with game.holding("Shift_L"):
            game.press("F2")
        game.wait_for_log(r"Couldn't save coin counts, machine stats")
    game.quit()

    in_the_way = "a folder stands where the file should be"
    for warning in (f"Writing 'Data/Torvell.ini' failed: {in_the_way}",
                    f'Couldn\'t open file "Data/Coins.dat" for writing: {in_the_way}',
                    f"Couldn't open Data/MachineProfile/Stats.xml for writing: {in_the_way}"):
        assert game.warnings().count(warning) == 1, warning
    assert "File exists" not in game.log()
    for name in names:
        assert (game.folder / "Data" / name / "kept.txt").read_text() == "mine"
