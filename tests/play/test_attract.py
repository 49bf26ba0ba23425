"""The attract loop, the jukebox and the operator's screens."""
import shutil

from options import go_to_row, leave_page, open_page, start_on_options_menu
from stage import Song

ROWS = ["1000", "0100", "0010", "0001"]


def keep_only_short_songs(game, *titles):
    for folder in ("Songs", "Courses"):
        shutil.rmtree(game.folder / folder)
    (game.folder / "Data/Unlocks.dat").unlink()
    for title in titles:
        Song(game, title, ROWS)


def test_the_loop_wraps_without_scoring_and_a_coin_leaves_it(game):
    keep_only_short_songs(game, "Shown", "Hidden")
    (game.folder / "Data/Unlocks.dat").write_text("#UNLOCK:Tests/Hidden:CS=1;")
    game.start(CoinMode=1)
    for page in ("Logo", "HowToPlay", "Gameplay", "Ranking", "Unlock", "MusicScroll", "Credits", "Logo"):
        game.wait_for_screen("Screen" + page)
        # The demonstration plays its song to the end.
        if page != "Gameplay":
            game.press("Right")
    game.wait_for_screen("ScreenHowToPlay")
    game.press("KP_Add")
    game.wait_for_screen("ScreenTitleMenu")
    game.quit()

    assert 'Playing "Shown"' in game.log()
    assert "<HighScore>" not in game.read("Data/MachineProfile/Stats.xml")
    assert game.warnings() == []
    assert "LEAK" not in game.log()


def test_the_jukebox_goes_from_song_to_song_until_start(game):
    keep_only_short_songs(game, "Short")
    game.start_on_title_menu()
    game.choose_on_title_menu("Jukebox")
    game.wait_for_screen("ScreenJukeboxMenu")
    game.press("Return")
    for _ in range(3):
        game.wait_for_log('Playing "Short"')
    game.press("Return")
    game.wait_for_screen("ScreenTitleMenu")
    assert game.warnings() == []


def test_a_song_copied_in_is_there_after_a_reload(game):
    keep_only_short_songs(game)
    start_on_options_menu(game)
    Song(game, "Newcomer", ROWS)
    open_page(game, "ReloadSongs", "ScreenTitleMenu")
    game.choose_on_title_menu("Jukebox")
    game.wait_for_screen("ScreenJukeboxMenu")
    game.press("Return")
    game.wait_for_log('Playing "Newcomer"')


def test_the_operator_sees_coins_copies_scores_and_clears_both(game, tmp_path):
    def coins():
        return sum(map(int, game.read("Data/Coins.dat").split()[2:]))

    def confirm(entry, report):
        open_page(game, entry, "ScreenConfirm" + entry)
        game.press("Down", "Return")
        game.wait_for_log(report)
        game.wait_for_screen("ScreenOptionsMenu")

    card = tmp_path / "drives/card"
    card.mkdir(parents=True)
    start_on_options_menu(game, env=dict(TORVELL_DRIVES=str(card.parent)), MemoryCards=1)
    game.press("KP_Add")
    open_page(game, "Bookkeeping")
    leave_page(game, save=False)

    go_to_row(game, "ScreenOptionsMenu", "DownloadStats")
    game.press("Return")
    game.wait_for_log("Machine stats saved to P1 card")
    game.wait_for_screen("ScreenOptionsMenu")
    assert (card / "MachineProfile/Stats.xml").is_file()

    confirm("ClearScores", "Machine stats cleared")
    confirm("ClearBookkeeping", "Bookkeeping data cleared")
    game.press("KP_Add", "KP_Add")
    game.quit()
    assert coins() == 2
