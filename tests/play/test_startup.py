"""Starting, stopping and installing."""
import random
import shutil

from harness import Game, wait_until
from stage import Song, start_stage


def test_starts_logs_saves_its_preferences_and_stops_cleanly(game):
    game.start("--test=hello", "--test2")
    game.wait_for_log("Test2")
    game.quit()

    for name in ("log.txt", "info.txt"):
        for line in ("Torvell 2 1.0", "(build 343)", "Log starting 20", "(count=2): [[--test=hello]] [[--test2]]",
                     'Test: "hello"', "Loading window: sdl"):
            assert line in game.read(name)
    assert game.warnings() == []
    assert "LEAK" not in game.log()
    assert game.preference("FirstRun") == "0"
    assert "Game=dance" in game.read("Data/GamePrefs.ini")
    assert list(game.folder.rglob("new.*.new")) == []


def test_a_broken_package_and_a_doubled_chart_leave_out_only_themselves(game):
    (game.folder / "TVL").mkdir(exist_ok=True)
    (game.folder / "TVL/download.zip").write_bytes(random.Random(1).randbytes(5000))
    doubled = Song(game, "Doubled", ["1000", "0100"])
    shutil.copy(doubled.chart, doubled.folder / "copy.vk")
    good = Song(game, "Good", ["1000", "0100", "0010", "0001"])

    game.start_on_title_menu()
    assert any(warning.startswith('"TVL/download.zip" is left out: ')
               and warning.endswith("End-of-central-directory signature not found") for warning in game.warnings())
    assert "There is more than one QN file in 'Songs/Tests/Doubled/'.  There should be only one!" in game.warnings()

    start_stage(game, good)
    good.play(game)
    game.wait_for_log("Stage cleared")


def test_being_told_to_end_while_loading_is_not_forgotten(game):
    game.start()
    game.wait_for_log("Loading window: sdl")
    game.process.terminate()
    game.wait_for_exit()


def test_a_fatal_error_is_shown_and_gives_a_failing_status(game):
    shutil.rmtree(game.folder / "NoteSkins/dance")
    game.start()
    wait_until(lambda: 'Error: Default note skin for "dance" missing' in game.read("output.txt"), "the error")
    dialog = wait_until(lambda: game.desktop.windows_titled("Torvell Error"), "its dialog")
    game.desktop.focus(dialog[0])
    wait_until(lambda: game.press("Return") or game.process.poll() is not None, "the dialog to close")
    assert game.wait_for_exit() == 1


def test_without_a_display_the_error_is_printed(tmp_path):
    with Game(tmp_path) as game:
        game.start()
        assert game.wait_for_exit() == 1
        assert "Error: Couldn't open any loading windows." in game.read("output.txt")


def test_installing_again_keeps_what_the_player_changed(game):
    edited, removed = sorted(game.folder.glob("Songs/*/*/*.vk"))[:2]
    edited.write_text("my own chart")
    removed.unlink()
    (game.folder / "Data/Keymaps.ini").write_text("my own keys")
    (game.folder / "Data/AI.ini").unlink()

    game.install()

    assert edited.read_text() == "my own chart"
    assert not removed.exists()
    assert game.read("Data/Keymaps.ini") == "my own keys"
    assert "[Skill0]" in game.read("Data/AI.ini")
