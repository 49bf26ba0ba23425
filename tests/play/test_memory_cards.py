"""Memory cards, with folders for drives."""
import subprocess

from harness import wait_until
from results import LENIENT, empty_library, pass_through
from stage import Song

WALK = ["1000", "0100", "0010", "0001"]


def test_a_card_is_noticed_when_it_comes_and_goes(game, tmp_path):
    drives, stick = tmp_path / "drives", tmp_path / "stick"
    drives.mkdir()
    stick.mkdir()
    game.start("--test2", env=dict(TORVELL_DRIVES=str(drives)), MemoryCards=1)
    game.wait_for_log("Test2")

    stick.rename(drives / "stick")
    game.wait_for_log("Memory card of Player 1: ready")
    (drives / "stick").rename(stick)
    game.wait_for_log("Memory card of Player 1: none")
    game.quit()

    assert list(stick.iterdir()) == []
    assert "Mount thread shut down." in game.log()


def list_with_times(folder):
    return subprocess.check_output(["find", folder, "-printf", r"%p %y %s %T@\n"], text=True)


def test_a_card_whose_profile_folder_leads_off_it_is_refused_and_a_game_writes_nothing_there(game, tmp_path):
    empty_library(game)
    song = Song(game, "Short", WALK)
    elsewhere = tmp_path / "elsewhere"
    elsewhere.mkdir()
    (elsewhere / "Editable.ini").write_text("[Editable]\nDisplayName=Eve\n")
    (elsewhere / "Stats.xml").write_text("the machine's own")
    stick = tmp_path / "drives/stick"
    stick.mkdir(parents=True)
    (stick / "Torvell 2").symlink_to(elsewhere)
    before = list_with_times(elsewhere)

    game.start_on_title_menu(env=dict(TORVELL_DRIVES=str(tmp_path / "drives")), MemoryCards=1, NumArcadeStages=1,
                             **LENIENT)
    wait_until(lambda: "Memory card of Player 1: error" in game.log(), "the card")
    game.press("Return")
    pass_through(game, "ScreenSelectStyle", "ScreenSelectPlayMode", "ScreenSelectMusic")
    song.play(game)
    pass_through(game, "ScreenEvaluationStage", "ScreenNameEntryTraditional")
    game.press("Left", "Return")
    game.wait_for_screen("ScreenEnding")
    game.quit()

    assert list_with_times(elsewhere) == before
    assert sorted(path.name for path in stick.iterdir()) == ["Torvell 2"]
    assert "LoadingProfile P1, @mc1" not in game.log()
    assert f'The profile folder "Torvell 2" of the memory card {stick}/ leads off the card' in "".join(game.warnings())
