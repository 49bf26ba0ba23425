"""Memory cards, with folders for drives."""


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
