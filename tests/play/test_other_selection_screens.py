"""The selection screens that a theme may put into the flow."""
import shutil

from stage import Song

FLOW = {
    "ScreenTitleMenu::ChoicePlay": "screen,ScreenEz2SelectPlayer",
    "ScreenSelectStyle::ChoiceSingle": "style,single;screen,ScreenSelectMode",
    "ScreenSelectMode::ChoiceRegular": "playmode,regular;screen,ScreenSelectCharacter",
    "ScreenSelectCharacter::NextScreen": "ScreenSelectGroup",
    "ScreenSelectGroup::NextScreen": "ScreenEz2SelectMusic",
}


def test_a_game_through_all_of_them_reaches_a_song_and_plays_it(game):
    shutil.rmtree(game.folder / "Songs")
    (game.folder / "Data/Unlocks.dat").unlink()
    Song(game, "Passed over", ["1000"] * 4)
    song = Song(game, "Picked", ["1000", "0100", "0010", "0001"])
    game.start_on_title_menu(*(f"--metric={name}={value}" for name, value in FLOW.items()), ShowDancingCharacters=2)
    game.choose_on_title_menu("Play")

    for screen, *keys in (["ScreenEz2SelectPlayer"], ["ScreenSelectStyle"], ["ScreenSelectMode"],
                          ["ScreenSelectCharacter"], ["ScreenSelectGroup", "Down"], ["ScreenEz2SelectMusic", "Right"]):
        game.wait_for_screen(screen)
        game.press(*keys, "Return")

    song.play(game)
    game.wait_for_log("Stage cleared")
    assert game.warnings() == []


def test_the_join_screen_takes_a_credit_from_each_side_once(game):
    game.start("--metric=ScreenCaution::NextScreen=ScreenEz2SelectPlayer", CoinMode=1, CoinsPerCredit=1)
    game.wait_for_screen("ScreenLogo")
    game.press("KP_Add", "KP_Add")
    game.wait_for_screen("ScreenTitleMenu")
    game.press("Return")

    # Player 1 has paid on the title menu, and pays here again with what comes back.
    game.wait_for_screen("ScreenEz2SelectPlayer")
    game.press("Return", "KP_Enter")
    game.wait_for_screen("ScreenSelectStyle")
    game.press("Return")
    game.wait_for_log(r"Deducted 0 coins, 0 remaining")
    assert game.warnings() == []
