"""The harness itself: a test whose X server goes away says how it went, apart from any fault of the game's."""
import signal

import pytest

from harness import Desktop, LostServer, wait_until


def connection_lost(desktop):
    """The error of the first request that the server no longer answers."""
    with pytest.raises(LostServer) as lost:
        wait_until(lambda: desktop.x.get_input_focus() and False, "the connection to break")
    return str(lost.value)


@pytest.mark.parametrize("ending, state, said", [
    (signal.SIGKILL, "was killed by SIGKILL", ""),
    # The server catches it, tells who sent it, and aborts.
    (signal.SIGSEGV, "was killed by SIGABRT", "Caught signal 11 (Segmentation fault)"),
    # A reset closes every connection, and the server goes on.
    (signal.SIGHUP, "is still running", ""),
])
def test_a_server_that_goes_is_named_with_its_status_and_last_output(desktop, ending, state, said):
    desktop.process.send_signal(ending)
    message = connection_lost(desktop)
    assert message.startswith("Display connection closed by server"), message
    assert f"The X server {desktop.name} (Xvfb, pid {desktop.process.pid}) {state}" in message
    assert said in message and str(desktop.output) in message


def test_a_game_that_loses_its_server_says_so_in_its_failure(game):
    game.start()
    game.wait_for_screen("ScreenLogo")
    game.desktop.process.kill()
    with pytest.raises(AssertionError) as failure:
        game.wait_for_log("Screen ScreenTitleMenu is ready")
    assert "--- X server\nThe X server" in str(failure.value) and "killed by SIGKILL" in str(failure.value)
    assert "Lost the X display" in game.read("output.txt")


def test_a_server_that_cannot_start_is_told_with_what_it_printed(tmp_path):
    with pytest.raises(AssertionError) as failure:
        Desktop("0x0", output=tmp_path / "xvfb.txt")
    assert "the X server did not start" in str(failure.value) and "Fatal server error" in str(failure.value)
