"""What frames every page: its title line, the system's messages under it, and the notes at its foot."""
import time

import pytest

# The title at the top left, in the title bar.
TITLE = (0, 0, 260, 44)
# The help line in the footer, and the page above it.
HELP = (140, 452, 500, 476)
PAGE = (0, 50, 640, 440)
# The note under the styles that tells of the other side.
OTHER_SIDE_NOTE = (100, 407, 540, 425)


def count_bright(image, box):
    return sum(min(pixel) > 140 for pixel in image.crop(box).getdata())


@pytest.mark.parametrize("screen", ["ScreenTestFonts", "ScreenTestSound", "ScreenTest", "ScreenSandbox"])
def test_the_developers_pages_stand_on_the_stage_with_a_title_line_and_a_help_line(game, screen):
    game.start_on(screen)
    time.sleep(0.5)
    image = game.screenshot()
    assert count_bright(image, TITLE) > 100
    assert count_bright(image, HELP) > 50
    # The stage and its panel, not a black page.
    assert sum(max(pixel) > 24 for pixel in image.crop(PAGE).getdata()) > 0.9 * (PAGE[2] - PAGE[0]) * (PAGE[3] - PAGE[1])


def test_a_system_message_stands_under_the_title_bar_and_clear_of_the_title(game):
    game.start_on("ScreenEnding")
    time.sleep(0.5)
    before = game.screenshot()
    game.press("Pause")  # mutes the sound, and says so
    game.wait_for_log("Mute on")
    time.sleep(0.5)
    after = game.screenshot()
    # The message is what has lit up; the stars behind drift, but they are dim.
    lit = [y for y in range(70) for x in range(260)
           if min(after.getpixel((x, y))) > 140 and min(before.getpixel((x, y))) <= 140]
    assert len(lit) > 20
    assert min(lit) > TITLE[3] + 1


def test_the_styles_tell_of_the_other_side_only_while_it_can_join(game):
    game.start(CoinMode=1, CoinsPerCredit=1)
    game.wait_for_screen("ScreenLogo")
    game.press("KP_Add")
    game.wait_for_screen("ScreenTitleMenu")
    game.press("Return")
    game.wait_for_screen("ScreenSelectStyle")
    time.sleep(0.5)
    # The one credit went to player 1: player 2's Start would do nothing.
    assert count_bright(game.screenshot(), OTHER_SIDE_NOTE) == 0
    game.press("KP_Add")
    time.sleep(0.5)
    assert count_bright(game.screenshot(), OTHER_SIDE_NOTE) > 50
