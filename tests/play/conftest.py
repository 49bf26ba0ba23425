import shutil

import pytest

from harness import Desktop, Game, SoundCard


@pytest.fixture
def desktop(tmp_path):
    # What the X server prints stays beside the game's logs.
    with Desktop(output=tmp_path / "xvfb.txt") as desktop:
        yield desktop


@pytest.fixture
def sound_card():
    with SoundCard() as sound_card:
        yield sound_card


@pytest.fixture
def game(tmp_path, desktop):
    with Game(tmp_path / "game", desktop) as game:
        yield game
    # The logs and saved data stay, for a look after a failure; the bulk goes.
    for folder in ("Program", "Songs", "Themes"):
        shutil.rmtree(game.folder / folder, ignore_errors=True)
