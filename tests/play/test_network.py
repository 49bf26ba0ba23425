import math
import os
import re
import shutil
import socket

import pytest

import network
from harness import Desktop, Game, update_ini, wait_until
from stage import Song

ROWS = ["1000", "0100", "0010", "0001"] * 2
SCOREBOARD = (452, 64, 634, 254)
FLOOD_SECONDS = int(os.environ.get("TORVELL_FLOOD_SECONDS", 6))


@pytest.fixture(autouse=True)
def port():
    with network.port_to_ourselves():
        yield


@pytest.fixture
def guest(tmp_path):
    with Desktop() as desktop, Game(tmp_path / "guest", desktop) as game:
        yield game


def only_song(game):
    shutil.rmtree(game.folder / "Songs")
    return Song(game, "Quick", ROWS)


def start_as(game, name, *arguments):
    update_ini(game.folder / "Data/LocalProfiles/00000001/Editable.ini", {"Editable": {"DisplayName": name}})
    game.start_on("ScreenSelectStyle", "--player=1", "--netip=127.0.0.1", *arguments,
                  DefaultLocalProfileIDP1="00000001", MenuTimer=0, BackgroundMode=0, ShowDancingCharacters=0)


def press_start(game):
    with game.holding("Control_L"):
        game.press("Return")


def bright_pixels(game, box):
    return sum(game.screenshot().crop(box).convert("L").histogram()[170:])


def test_two_machines_chat_pick_a_song_and_play_it_together(game, guest):
    host = game
    song, _ = (only_song(machine) for machine in (host, guest))
    start_as(host, "Ann", "--runserver=Hall")
    start_as(guest, "Bob")
    for machine in host, guest:
        assert "Connection to Hall successful." in machine.log()
        machine.press("Return")
        machine.wait_for_screen("ScreenNetSelectMusic")

    guest.press("h", "i", "x", "BackSpace")
    with guest.holding("Shift_L"):
        guest.press("1")
    guest.press("Return")
    host.wait_for_log("Chat: Bob: hi!\n")

    press_start(host)
    guest.wait_for_log(re.escape('Chat: Hall: Play "Quick"?'))
    press_start(host)

    first_row = song.wait_for_music(host)
    assert song.wait_for_music(guest) == pytest.approx(first_row, abs=0.5)
    song.play(host, first_row=first_row)
    assert bright_pixels(guest, SCOREBOARD) > 100

    for machine in host, guest:
        assert int(machine.wait_for_log(r"Rank 1: Ann with (\d+)")[1]) > 0
        machine.wait_for_log("Rank 2: Bob with 0")

    # The ranking may come before or after the screen takes keys.
    wait_until(lambda: "Screen ScreenNetEvaluation is ready" in guest.log(), "the guest's results")
    host.stop()
    guest.press("Return")
    guest.wait_for_screen("ScreenSelectMusic")


def test_the_options_page_runs_a_server_and_connects_to_another(game):
    def answer(*keys):
        game.press("Return")
        game.wait_for_screen("ScreenTextEntry")
        game.press(*keys, "Return")

    only_song(game)
    game.start_on("ScreenNetworkOptions", "--player=1")
    with network.listen() as listener:
        answer(*"localhost")
        with network.accept_game(listener) as server:
            assert server.receive() == b"\2\1Torvell 2 1.0\0"
            server.send(b"\x82\1Elsewhere\0")
            game.wait_for_log("Connection to Elsewhere successful.")
            game.wait_for_screen("ScreenNetworkOptions")
            game.press("Down")
            answer("a")
            game.wait_for_log("Server failed: Failed to bind socket Code:-1")

    game.wait_for_screen("ScreenNetworkOptions")
    answer("b")
    game.wait_for_log("Server Started.")
    with network.Peer(socket.create_connection(network.ADDRESS)) as client:
        client.send(b"\2\1Script\0")
        assert client.receive() == b"\x82\1b\0"
        game.wait_for_screen("ScreenNetworkOptions")
        game.press("Return")
        assert client.connection.recv(1) == b""


def test_a_server_that_never_answers_fails_the_connection_and_the_game_goes_on(game):
    with network.listen():
        # The system takes the connection and the hello; nobody reads them.
        game.start_on_title_menu("--netip=127.0.0.1")
        assert "The server did not answer our hello within 10 seconds." in game.warnings()
        assert "Connection failed." in game.log()
        game.choose_on_title_menu("Options")
        game.wait_for_screen("ScreenOptionsMenu")


def test_the_servers_call_to_its_song_selection_spares_unsaved_edits(game):
    only_song(game)
    with network.listen() as listener:
        game.start("--netip=127.0.0.1")
        with network.accept_game(listener) as server:
            assert server.receive() == b"\2\1Torvell 2 1.0\0"
            server.send(b"\x82\1Hall\0")
            game.wait_for_screen("ScreenLogo")
            game.press("Return")
            game.wait_for_screen("ScreenTitleMenu")
            game.choose_on_title_menu("EditSteps")
            game.wait_for_screen("ScreenEditMenu")
            game.press("Return")
            game.wait_for_log("Blank Steps created")
            game.press("Return")
            game.wait_for_screen("ScreenEdit")
            game.press("1")
            server.send(b"\x8adance\0single\0")
            game.wait_for_log("staying on this screen, whose changes are not saved")
            game.screenshot(game.folder / "editor-after-the-call.png")
            game.press("Escape")
            game.wait_for_screen("ScreenMiniMenu")
    assert "ScreenNetSelectMusic" not in game.log()


def test_a_server_that_floods_the_game_neither_stops_its_frames_nor_waits_for_its_answers(game):
    """The server sends as fast as the game reads, so each ping waits behind all that the system holds."""
    only_song(game)
    with network.listen() as listener:
        game.start("--netip=127.0.0.1", "--player=1")
        with network.accept_game(listener) as server:
            assert server.receive() == b"\2\1Torvell 2 1.0\0"
            server.send(b"\x82\1Flood\0")
            server.send(b"\x8adance\0single\0")
            game.wait_for_screen("ScreenNetSelectMusic")
            flood = network.Flood(server)
            start = len(game.log())
            waits = flood.run(FLOOD_SECONDS)
    frame_rates = [int(rate) for rate in re.findall(r"FPS: (\d+),", game.log()[start:])]
    print(f"{flood.messages} messages in {FLOOD_SECONDS} s; pings answered after {max(waits):.3f} s at worst, "
          f"{sorted(waits)[len(waits) // 2]:.3f} s in the middle; frames a second {frame_rates}")
    # However busy the machine, the game logs its frame rate every second that it makes frames, answers every ping,
    # and begins answering while the flood goes on, not once it is over.
    assert len(frame_rates) >= FLOOD_SECONDS - 1 and min(frame_rates) > 0
    assert math.isfinite(max(waits)) and flood.answered_during_flood > 0
    game.quit()


def test_a_flood_of_very_long_names_on_the_scoreboard_leaves_every_ping_answered(game):
    """A name as long as a message holds, in a scoreboard that the server sends again and again during a stage."""
    shutil.rmtree(game.folder / "Songs")
    Song(game, "Long Wait", ["0000"] * 40 + ["1000"])
    long_name = b"Long" * 247 + b"Na"
    with network.listen() as listener:
        game.start("--netip=127.0.0.1", "--player=1", MenuTimer=0, BackgroundMode=0, ShowDancingCharacters=0)
        with network.accept_game(listener) as server:
            assert server.receive() == b"\2\1Torvell 2 1.0\0"
            server.send(b"\x82\1Flood\0")
            server.send(b"\x8adance\0single\0")
            game.wait_for_screen("ScreenNetSelectMusic")
            server.send(b"\x88\2Long Wait\0Testers\0\0")
            # Released once the stage has loaded, and again for the music.
            for _ in range(2):
                while server.receive()[:1] != b"\3":
                    pass
                server.send(b"\x83")
            game.wait_for_screen("ScreenGameplay")
            pool = [network.frame(b"\x89\1\1\1" + long_name + b"\0"), network.frame(b"\x85\0\1\0")] * 100
            flood = network.Flood(server, pool=pool)
            start = len(game.log())
            waits = flood.run(FLOOD_SECONDS)
    frame_rates = [int(rate) for rate in re.findall(r"FPS: (\d+),", game.log()[start:])]
    print(f"{flood.messages} messages in {FLOOD_SECONDS} s; pings answered after {max(waits):.3f} s at worst, "
          f"{sorted(waits)[len(waits) // 2]:.3f} s in the middle; frames a second {frame_rates}")
    assert "ScreenEvaluation" not in game.log(), "the stage lasts the flood"
    assert len(frame_rates) >= FLOOD_SECONDS - 1 and min(frame_rates) > 0
    assert math.isfinite(max(waits)) and flood.answered_during_flood > 0
