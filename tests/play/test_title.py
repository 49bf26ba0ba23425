"""The logo, the title menu, coins and the menu music."""
import time
import wave

import numpy as np

from stage import write_wav


def test_exit_ends_the_program_cleanly(game):
    game.start_on_title_menu()
    game.press("Escape")
    game.wait_for_screen("ScreenLogo")
    game.press("Return")
    game.wait_for_screen("ScreenTitleMenu")
    game.choose_on_title_menu("Exit")

    assert game.wait_for_exit() == 0
    assert game.warnings() == []
    assert "LEAK" not in game.log()


def test_a_credit_of_two_coins_is_needed_and_counted(game):
    game.start("--metric=ScreenTitleMenu::ChoicePlay=screen,ScreenExit", CoinMode=1, CoinsPerCredit=2)
    game.wait_for_screen("ScreenLogo")
    game.press("KP_Add", "Return")
    for _ in range(2):
        game.wait_for_log(r"COIN_PAY \(1/2\)")
    assert "ScreenTitleMenu" not in game.log().replace("ScreenTitleMenu::ChoicePlay", "")

    game.press("KP_Add")
    game.wait_for_screen("ScreenTitleMenu")
    game.press("Return")
    assert game.wait_for_exit() == 0
    _version, _time, *coins_by_hour = map(int, game.read("Data/Coins.dat").split())
    assert sum(coins_by_hour) == 2


# The invitation under the logo, in the accent colour: far more red than blue, even as it dims.
INVITATION = (180, 334, 460, 366)


def invitation_shape(game):
    """At its brightest, for it breathes every two seconds."""
    shapes = []
    for _ in range(8):
        picture = game.screenshot().crop(INVITATION)
        shapes.append({(x, y) for x in range(picture.width) for y in range(picture.height)
                       if (pixel := picture.getpixel((x, y)))[0] - pixel[2] > 40})
        time.sleep(0.3)
    return max(shapes, key=len)


def test_without_a_credit_the_title_asks_for_a_coin(game):
    shapes = {}
    for mode in (0, 1):
        game.start(CoinMode=mode)
        game.wait_for_screen("ScreenLogo")
        shapes[mode] = invitation_shape(game)
    # Start alone leaves nothing, and the words differ from an invitation to press it.
    game.press("Return")
    time.sleep(1)
    assert "ScreenTitleMenu" not in game.log()
    assert shapes[0] and shapes[1]
    assert len(shapes[0] ^ shapes[1]) > len(shapes[0] | shapes[1]) / 3


def test_pages_that_share_music_do_not_restart_it(game, sound_card, tmp_path):
    # A rising tone, whose pitch tells how far into it the game is.
    t = np.arange(44100 * 60) / 44100
    music, = game.folder.glob("Themes/default/Sounds/_music title*.ogg")
    music.unlink()
    write_wav(music.with_suffix(".wav"), (np.sin(2 * np.pi * (300 * t + 50 * t * t)) * 9000).astype("<i2").tobytes())

    with sound_card.recording(tmp_path / "heard.wav"):
        game.start("--metric=ScreenLogo::NextScreen=ScreenLogo", sound_card=sound_card)
        for _ in range(3):
            game.wait_for_screen("ScreenLogo")
            time.sleep(1)
            game.press("Right")

    with wave.open(str(tmp_path / "heard.wav")) as file:
        left = np.frombuffer(file.readframes(file.getnframes()), "<i2")[::file.getnchannels()]
    blocks = left[:len(left) // 11025 * 11025].reshape(-1, 11025)
    pitches = [abs(np.fft.rfft(block)).argmax() for block in blocks if block.std() > 2000]
    assert len(pitches) >= 8
    assert pitches == sorted(pitches)
