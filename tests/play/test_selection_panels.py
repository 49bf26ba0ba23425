"""What the music selection and the player options show around the chosen chart, read off the real screens."""
import re
import time

from results import empty_library, go_to_wheel, pass_through
from stage import Song

TEXTS = dict(TORVELL_LOG_TEXTS="1")
# The banner of the music selection, and the strip under it inside its frame.
BANNER = (24, 54, 304, 104)
STRIP = (24, 107, 304, 123)
# On the player options, where a box beside the Difficulty row would stand.
BESIDE_DIFFICULTY = (505, 86, 570, 117)


def last_text(game, name):
    """What the text shows last; a text that was never given one shows nothing."""
    return ([""] + re.findall(rf'Text {name}: "(.*)"', game.log()))[-1]


def is_bright(pixel):
    return min(pixel) > 140


def is_purple(pixel):
    red, green, blue = pixel
    return blue > 80 and blue - green > 40


def is_player_1(pixel):
    red, green, blue = pixel
    return red < 120 and green > 150 and blue > 150


def count(image, box, test):
    return sum(map(test, image.crop(box).getdata()))


def test_an_unplayed_chart_says_so_once_and_the_song_options_stand_clear_of_the_banner(game):
    empty_library(game)
    song = Song(game, "Short", ["1000", "0100", "0010", "0001"] * 2, difficulty="Easy")
    go_to_wheel(game, NumArcadeStages=3, env=TEXTS)
    assert last_text(game, "MachineHighScoreText") == "None yet"
    assert last_text(game, "MachineHighNameText") == ""
    assert "0.00%" not in game.log()

    # An easy chart leaves the next stage failing at the end only, which the song options then say.
    game.press("Return")
    song.play(game)
    pass_through(game, "ScreenEvaluationStage")
    game.wait_for_screen("ScreenSelectMusic")
    assert last_text(game, "SongOptions") == "Fail at end"
    assert last_text(game, "MachineHighScoreText").endswith("%")
    time.sleep(1)
    screen = game.screenshot()
    assert count(screen, STRIP, is_bright) > 20
    assert count(screen, STRIP, is_purple) == 0
    assert count(screen, BANNER, is_purple) > 1000


def is_blank_stand_in(pixel):
    red, green, blue = pixel
    return red > 200 and green < 60 and blue > 200


def test_a_banner_that_is_no_picture_shows_as_no_banner_does_on_every_screen(game):
    empty_library(game)
    song = Song(game, "Words", ["1000", "0100", "0010", "0001"] * 2, BANNER="banner.png")
    (song.folder / "banner.png").write_text("This is where the banner will go.\n")
    go_to_wheel(game, "--metric=ScreenEvaluationStage::EndScreen=ScreenNameEntryTraditional")
    time.sleep(1)
    screens = [game.screenshot()]
    game.press("Return")
    song.play(game)
    for name in ("ScreenEvaluationStage", "ScreenNameEntryTraditional"):
        game.wait_for_screen(name)
        time.sleep(1)
        screens.append(game.screenshot())
        game.press("Return")

    # The fallback banner, as for a song without one.
    assert count(screens[0], BANNER, is_purple) > 1000
    for screen in screens:
        assert count(screen, (0, 0, 640, 480), is_blank_stand_in) == 0
    said = [warning for warning in game.warnings() if "banner.png" in warning]
    assert len(said) == 1 and "is not a picture that can be read" in said[0], said


def test_the_difficulty_row_of_the_player_options_shows_its_chart_once(game):
    go_to_wheel(game)
    # Chosen, then the options asked for at once.
    game.press("Return", "Return", seconds=0.05)
    game.wait_for_screen("ScreenPlayerOptions")
    time.sleep(0.5)
    assert count(game.screenshot(), BESIDE_DIFFICULTY, is_player_1) == 0
    game.press("Down")
    time.sleep(0.5)
    assert count(game.screenshot(), BESIDE_DIFFICULTY, is_player_1) == 0
