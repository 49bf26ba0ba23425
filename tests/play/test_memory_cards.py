"""Memory cards, with folders for drives."""
import os
import signal
import subprocess
import threading
import time
from xml.etree import ElementTree

import pytest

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
    wait_until(lambda: "Memory card of Player 1: none" in game.log(), "the card to go")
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


def play_a_game(game, song, on_results=lambda: None):
    """One stage with a profile on the card, from the title menu and back. `on_results` runs on the results screen."""
    game.press("Return")
    pass_through(game, "ScreenSelectStyle", "ScreenSelectPlayMode", "ScreenSelectMusic")
    song.play(game)
    game.wait_for_screen("ScreenEvaluationStage")
    on_results()
    game.press("Return")
    game.wait_for_screen("ScreenNameEntryTraditional")
    game.press("Return")
    game.press("Left", "Return")
    # The ending takes any key for a way to the title, even one still held over from the name entry.
    if game.wait_for_log(r"Screen (ScreenEnding|ScreenTitleMenu) is ready")[1] == "ScreenEnding":
        game.press("Return")
        game.wait_for_screen("ScreenTitleMenu")


def fill(folder):
    try:
        with open(folder / "filler", "wb", buffering=0) as filler:
            while True:
                filler.write(bytes(4096))
    except OSError:
        pass


@pytest.fixture
def small_card(tmp_path):
    """A file system of its own, which a test can fill."""
    card = tmp_path / "card"
    card.mkdir()
    if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=1m", "tmpfs", card], capture_output=True).returncode:
        pytest.skip("a file system can't be mounted here")
    yield card
    subprocess.run(["umount", card], check=True)


def test_stats_kept_after_a_failed_save_leave_what_another_machine_saved_on_the_card(game, tmp_path, small_card):
    empty_library(game)
    song = Song(game, "Short", WALK)
    drives = tmp_path / "drives"
    drives.mkdir()
    (small_card / "Torvell 2").mkdir()
    (small_card / "Torvell 2/Editable.ini").write_text("[Editable]\nDisplayName=Ann\n")
    stats = small_card / "Torvell 2/Stats.xml"
    game.start_on_title_menu("--metric=ScreenEvaluationStage::EndScreen=ScreenNameEntryTraditional",
                             env=dict(TORVELL_DRIVES=str(drives)), MemoryCards=1, NumArcadeStages=1, **LENIENT)

    (drives / "stick").symlink_to(small_card)
    game.wait_for_log("Memory card of Player 1: ready")
    play_a_game(game, song)
    wait_until(lambda: stats.exists() and "<TotalPlays>1<" in stats.read_text(), "the first save")
    fill(small_card)
    play_a_game(game, song)
    wait_until(lambda: "Couldn't save P1 stats" in game.log(), "the failed save")
    (drives / "stick").unlink()
    wait_until(lambda: "Memory card of Player 1: none" in game.log(), "the card to go")

    # Another machine plays the card five times, and earns five bonuses.
    (small_card / "filler").unlink()
    elsewhere = stats.read_text().replace("<TotalPlays>1<", "<TotalPlays>6<").replace(
        "<NumToasties>0<", "<NumToasties>5<")
    stats.write_text(elsewhere)

    (drives / "stick").symlink_to(small_card)
    wait_until(lambda: game.log().count("Memory card of Player 1: ready") == 2, "the card again")
    play_a_game(game, song)
    game.quit()
    assert "<TotalPlays>7<" in stats.read_text()
    assert "<NumToasties>5<" in stats.read_text()
    assert "Ann's card has newer stats from another machine: the game kept here couldn't be written to it" in game.log()


# Long enough a run of perfect steps for the bonus.
TOASTY = ["1111"] * 64


def make_card(folder, name):
    (folder / "Torvell 2").mkdir(parents=True)
    (folder / "Torvell 2/Editable.ini").write_text(f"[Editable]\nDisplayName={name}\n")


def start_with_card(game, drives, card):
    """Puts the card in once the game has started, and waits for it."""
    drives.mkdir()
    game.start_on_title_menu("--metric=ScreenEvaluationStage::EndScreen=ScreenNameEntryTraditional",
                             env=dict(TORVELL_DRIVES=str(drives)), MemoryCards=1, NumArcadeStages=1, **LENIENT)
    card.rename(drives / "stick")
    game.wait_for_log("Memory card of Player 1: ready")


@pytest.mark.parametrize("gone", ["card", "profile folder"])
def test_a_game_whose_card_went_before_its_save_is_written_when_the_card_is_back(game, tmp_path, gone):
    empty_library(game)
    song = Song(game, "Run", TOASTY, bpm=240, rows_per_beat=2)
    drives, away = tmp_path / "drives", tmp_path / "away"
    make_card(tmp_path / "ann", "Ann")
    stats = drives / "stick/Torvell 2/Stats.xml"
    start_with_card(game, drives, tmp_path / "ann")
    play_a_game(game, song)
    wait_until(lambda: stats.exists() and "<TotalPlays>1<" in stats.read_text(), "the first save")

    def take_away():
        if gone == "card":
            (drives / "stick").rename(away)
            game.wait_for_log("Memory card of Player 1: none")
        else:
            (drives / "stick/Torvell 2").rename(away)

    play_a_game(game, song, on_results=take_away)
    assert "Ann's stats wait for their card" in game.log()
    before = (away / "Torvell 2/Stats.xml" if gone == "card" else away / "Stats.xml").read_text()
    assert "<TotalPlays>1<" in before and "<NumToasties>1<" in before

    if gone == "card":
        away.rename(drives / "stick")
        game.wait_for_log("Memory card of Player 1: ready")
    else:
        away.rename(drives / "stick/Torvell 2")
    play_a_game(game, song)
    game.quit()
    after = stats.read_text()
    assert "<TotalPlays>3<" in after
    assert "<NumToasties>3<" in after
    records = ElementTree.fromstring(after)
    assert len(records.findall("SongScores//HighScoreList/HighScore")) == 3
    assert len(records.findall("RecentSongScores/*")) == 3
    assert "saved elsewhere" not in game.log()
    assert "Couldn't save" not in game.log()


def test_a_card_swapped_for_another_within_one_look_of_the_driver_gets_none_of_its_stats(game, tmp_path):
    empty_library(game)
    song = Song(game, "Short", WALK)
    drives = tmp_path / "drives"
    make_card(tmp_path / "ann", "Ann")
    make_card(tmp_path / "bob", "Bob")
    bob_before = list_with_times(tmp_path / "bob/Torvell 2")
    start_with_card(game, drives, tmp_path / "ann")

    def swap():
        (drives / "stick").rename(tmp_path / "ann")
        (tmp_path / "bob").rename(drives / "stick")

    play_a_game(game, song, on_results=swap)
    assert "Ann's stats wait for their card" in game.log()
    assert (drives / "stick/Torvell 2/Editable.ini").read_text() == "[Editable]\nDisplayName=Bob\n"
    assert not (drives / "stick/Torvell 2/Stats.xml").exists()

    (drives / "stick").rename(tmp_path / "bob")
    (tmp_path / "ann").rename(drives / "stick")
    wait_until(lambda: game.log().count("Memory card of Player 1: ready") == 2, "Ann's card again")
    play_a_game(game, song)
    game.quit()
    assert list_with_times(tmp_path / "bob/Torvell 2") == bob_before
    ann = (drives / "stick/Torvell 2/Stats.xml").read_text()
    assert "<TotalPlays>2<" in ann and "<DisplayName>Ann<" in ann
    assert "DisplayName=Ann" in (drives / "stick/Torvell 2/Editable.ini").read_text()
    assert not list((drives / "stick/Torvell 2").glob("Rejected*"))


def end_with_sigterm(game):
    game.process.send_signal(signal.SIGTERM)
    return 0


def end_with_the_display(game):
    game.desktop.process.kill()
    return 1


@pytest.mark.parametrize("where, end", [("title", end_with_sigterm), ("results", end_with_the_display)],
                         ids=["SIGTERM at the title", "display lost on the results"])
def test_stats_that_wait_for_their_card_when_the_game_is_ended_are_named_and_the_card_is_untouched(game, tmp_path,
                                                                                                   where, end):
    empty_library(game)
    song = Song(game, "Short", WALK)
    drives, away = tmp_path / "drives", tmp_path / "away"
    make_card(tmp_path / "ann", "Ann")
    start_with_card(game, drives, tmp_path / "ann")
    play_a_game(game, song)
    wait_until(lambda: (drives / "stick/Torvell 2/Stats.xml").exists(), "the first save")

    def pull():
        (drives / "stick").rename(away)
        game.wait_for_log("Memory card of Player 1: none")

    if where == "title":
        play_a_game(game, song, on_results=pull)
    else:
        game.press("Return")
        pass_through(game, "ScreenSelectStyle", "ScreenSelectPlayMode", "ScreenSelectMusic")
        song.play(game)
        game.wait_for_screen("ScreenEvaluationStage")
        pull()
    before = list_with_times(away)
    status = end(game)
    assert game.wait_for_exit() == status, game.last_words()

    assert list_with_times(away) == before
    assert "<TotalPlays>1<" in (away / "Torvell 2/Stats.xml").read_text()
    line = "Ann's stats ('@mc1/Torvell 2/') are not saved: the game ends while their memory card is away."
    assert line in game.warnings() and line in game.read("output.txt")
    assert not game.read("crashinfo.txt")


def end_with_alt_f4(game):
    with game.holding("Alt_L"):
        game.press("F4")
    return 0


def plays_on(card):
    stats = card / "Torvell 2/Stats.xml"
    return int(ElementTree.fromstring(stats.read_text()).findtext("GeneralData/TotalPlays")) if stats.exists() else 0


def start_with_a_game_on_anns_card(game, tmp_path):
    """Ann's card in the drive "stick", with one game saved onto it. Gives the song and the folder of drives."""
    empty_library(game)
    song = Song(game, "Short", WALK)
    drives = tmp_path / "drives"
    make_card(tmp_path / "ann", "Ann")
    start_with_card(game, drives, tmp_path / "ann")
    play_a_game(game, song)
    wait_until(lambda: plays_on(drives / "stick") == 1, "the first save")
    return song, drives


@pytest.mark.parametrize("end", [end_with_alt_f4, end_with_sigterm, end_with_the_display],
                         ids=["Alt+F4", "SIGTERM", "display lost"])
def test_a_card_put_back_after_its_game_was_saved_holds_that_game_however_the_game_ends(game, tmp_path, end):
    song, drives = start_with_a_game_on_anns_card(game, tmp_path)
    away = tmp_path / "away"

    def pull():
        (drives / "stick").rename(away)
        game.wait_for_log("Memory card of Player 1: none")

    play_a_game(game, song, on_results=pull)
    assert "Ann's stats wait for their card" in game.log()
    # Shift+F2 tries them again, and says that they still wait.
    with game.holding("Shift_L"):
        game.press("F2")
    wait_until(lambda: game.log().count("Ann's stats wait for their card") == 2, "Shift+F2's message")
    assert "Stats saved" not in game.log()

    # The game ends the moment the card is back, before or after the driver has seen it.
    away.rename(drives / "stick")
    status = end(game)
    assert game.wait_for_exit() == status, game.last_words()
    assert plays_on(drives / "stick") == 2
    assert "are not saved" not in game.log()
    assert not game.read("crashinfo.txt")


@pytest.mark.parametrize("when, bob", [("results", False), ("title", False), ("title", True)],
                         ids=["back on the results", "back on the title", "Bob's card in its drive"])
def test_a_card_back_in_the_other_drive_takes_its_own_games_and_no_other(game, tmp_path, when, bob):
    """Ann's card pulled on game 2's results and put back in the other drive; with Bob's card in its own drive, game 3
    is Bob's."""
    make_card(tmp_path / "bob", "Bob")
    song, drives = start_with_a_game_on_anns_card(game, tmp_path)

    def pull():
        (drives / "stick").rename(tmp_path / "ann")
        game.wait_for_log("Memory card of Player 1: none")

    def put_back():
        if bob:
            (tmp_path / "bob").rename(drives / "stick")
        (tmp_path / "ann").rename(drives / "zstick")

    play_a_game(game, song, on_results=lambda: (pull(), put_back() if when == "results" else None))
    if when == "title":
        assert "Ann's stats wait for their card" in game.log()
        put_back()
        game.wait_for_log("Ann's stats are saved")
    assert plays_on(drives / "zstick") == 2

    play_a_game(game, song)
    game.quit()
    assert plays_on(drives / "zstick") == (2 if bob else 3)
    assert "<DisplayName>Ann<" in (drives / "zstick/Torvell 2/Stats.xml").read_text()
    if bob:
        assert plays_on(drives / "stick") == 1
        assert "<DisplayName>Bob<" in (drives / "stick/Torvell 2/Stats.xml").read_text()
    assert "are not saved" not in game.log()


def test_a_card_pulled_and_put_back_again_and_again_during_its_save_gets_its_game_in_the_end(game, tmp_path):
    """Every 30 ms, from the results on: whatever the moments, the card ends with both games, and the log tells of a
    card that went away, not of one that leads off or fails."""
    song, drives = start_with_a_game_on_anns_card(game, tmp_path)
    away = tmp_path / "away"

    stop = threading.Event()

    def flicker():
        while not stop.is_set():
            os.rename(drives / "stick", away)
            time.sleep(0.03)
            os.rename(away, drives / "stick")
            time.sleep(0.03)

    flickering = threading.Thread(target=flicker)
    play_a_game(game, song, on_results=flickering.start)
    time.sleep(2)
    stop.set()
    flickering.join()
    game.quit()

    assert plays_on(drives / "stick") == 2
    log = game.log()
    for wrong in ("leads off", "Error synchronizing", "are not saved", "saved elsewhere", "newer stats"):
        assert wrong not in log


def test_a_card_put_back_during_a_song_takes_its_stats_once_the_song_is_over(game, tmp_path):
    """Ann's stats wait for her card, which comes back while a game without a card is being played: the write, which
    would hold the song up, comes as the song ends."""
    song, drives = start_with_a_game_on_anns_card(game, tmp_path)

    def pull():
        (drives / "stick").rename(tmp_path / "ann")
        game.wait_for_log("Memory card of Player 1: none")

    play_a_game(game, song, on_results=pull)
    game.press("Return")
    pass_through(game, "ScreenSelectStyle", "ScreenSelectPlayMode", "ScreenSelectMusic")
    game.wait_for_screen("ScreenGameplay")
    (tmp_path / "ann").rename(drives / "stick")
    game.wait_for_log("Memory card of Player 1: late")
    game.wait_for_log("Stage cleared")
    game.wait_for_log("Ann's stats are saved")
    game.wait_for_screen("ScreenEvaluationStage")
    assert plays_on(drives / "stick") == 2
    game.quit()
