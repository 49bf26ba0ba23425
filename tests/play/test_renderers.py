"""A song with a movie behind it, on each renderer and movie driver."""
import subprocess

import pytest

from harness import wait_until
from stage import Song, judged_steps, start_stage

BESIDE_THE_ARROWS = (480, 300)


def make_movie(path):
    """Half a second of red, then half a second of blue."""
    subprocess.run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "color=red:s=160x120:r=10:d=1", "-vf",
                    "drawbox=c=blue:t=fill:enable='gte(t,0.5)'", "-c:v", "mpeg4", "-bf", "2", path], check=True)


def shows_only(game, channel):
    colour = game.screenshot().getpixel(BESIDE_THE_ARROWS)
    return colour[channel] > 100 and sum(colour) < colour[channel] + 40


@pytest.mark.parametrize("renderer, display, movie_driver", [("opengl", "OGL", "FFMpeg"), ("d3d", "D3D", "DShow")])
def test_a_song_is_played_over_its_looping_movie(game, renderer, display, movie_driver):
    rows = ["0000"] * 16 + ["1000", "0100", "0010", "0001"]
    song = Song(game, "Film", rows, BGCHANGES="0=clip.avi=1=0=1=1")
    make_movie(song.folder / "clip.avi")
    start_stage(game, song, VideoRenderers=renderer, LastSeenVideoDriver="OpenGL", MovieDrivers=movie_driver)

    first_row = song.wait_for_music(game)
    for channel in (2, 0, 2):
        wait_until(lambda: shows_only(game, channel), "the movie's next colour")
    song.play(game, first_row=first_row)

    game.wait_for_log("Stage cleared")
    assert judged_steps(game)
    assert f"CoreDisplay_{display}()" in game.log()
