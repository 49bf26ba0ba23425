"""The network port, and a peer that speaks the protocol in bare bytes."""
import contextlib
import fcntl
import math
import os
import random
import socket
import struct
import tempfile
import threading
import time

from harness import TIMEOUT

ADDRESS = ("127.0.0.1", 8765)


@contextlib.contextmanager
def port_to_ourselves():
    """The port is fixed, so its users take turns. tests/support/WirePeer.h takes the same lock."""
    lock = os.open(os.path.join(tempfile.gettempdir(), "torvell-port-8765.lock"), os.O_RDONLY | os.O_CREAT, 0o666)
    try:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield
    finally:
        os.close(lock)


def frame(payload):
    return struct.pack(">I", len(payload)) + payload


class Peer(contextlib.AbstractContextManager):
    def __init__(self, connection):
        connection.settimeout(TIMEOUT)
        self.connection = connection

    def __exit__(self, *_):
        self.connection.close()

    def send(self, payload):
        self.connection.sendall(frame(payload))

    def read(self, count):
        data = b""
        while len(data) < count:
            more = self.connection.recv(count - len(data))
            assert more, "the game hung up"
            data += more
        return data

    def receive(self):
        return self.read(struct.unpack(">I", self.read(4))[0])


def accept_game(listener):
    listener.settimeout(TIMEOUT)
    return Peer(listener.accept()[0])


def listen():
    return socket.create_server(ADDRESS)


class Flood:
    """Random messages of every kind a server sends, valid or not, as fast as the game takes them, with a ping every
    tenth of a second. Songs are only asked about: starting one would only time the stage's loading."""

    TITLES = [b"First Light", b"Glass Garden", b"Night Circuit", b"Nothing Of Ours"]

    def __init__(self, peer, seed=1, pool=None):
        self.peer = peer
        self.random = random.Random(seed)
        self.pool = pool or [frame(self.message()) for _ in range(20000)]
        self.pings = []
        self.answers = []
        self.messages = 0

    def text(self, most):
        return bytes(self.random.randrange(32, 127) for _ in range(self.random.randrange(most))) + b"\0"

    def numbers(self, count):
        return bytes(self.random.randrange(256) for _ in range(count))

    def message(self):
        kind = self.random.randrange(13)
        n = self.random.randrange(40)
        return [
            lambda: b"\x81", lambda: b"\x82\1" + self.text(20), lambda: b"\x83",
            lambda: b"\x84" + bytes([n]) + self.numbers(23 * n) + b"".join(self.text(10) for _ in range(n)),
            lambda: b"\x85" + bytes([n % 4, n % 9]) + self.numbers(2 * (n % 9)),
            lambda: b"\x86" + self.text(60), lambda: b"\x87" + self.text(120), lambda: b"\x87" + self.text(30),
            lambda: b"\x88\1" + self.random.choice(self.TITLES) + b"\0Torvell Sound Team\0\0",
            lambda: b"\x89" + bytes([n % 9] * 2) + b"".join(b"\1" + self.text(12) for _ in range(n % 9)),
            lambda: b"\x8adance\0single\0",
            lambda: bytes([self.random.randrange(139, 256)]) + self.numbers(n),
            lambda: bytes([self.random.randrange(128)]) + self.numbers(n),
        ][kind]()

    def read_answers(self, flooded, until):
        connection = self.peer.connection.dup()
        connection.settimeout(0.2)
        data = b""
        while time.monotonic() < until and not (flooded.is_set() and len(self.answers) >= len(self.pings)):
            try:
                data += connection.recv(65536) or b""
            except socket.timeout:
                continue
            while len(data) >= 4 and len(data) >= 4 + (length := struct.unpack(">I", data[:4])[0]):
                if data[4:4 + length] == b"\1":
                    self.answers.append(time.monotonic())
                data = data[4 + length:]
        connection.close()

    def run(self, seconds):
        """Returns the seconds that each ping waited for its answer; one that never came waited for ever."""
        end = time.monotonic() + seconds
        flooded = threading.Event()
        reader = threading.Thread(target=self.read_answers, args=(flooded, end + TIMEOUT))
        reader.start()
        next_ping = time.monotonic()
        while (now := time.monotonic()) < end:
            batch = b"".join(self.random.choice(self.pool) for _ in range(50))
            self.messages += 50
            if now >= next_ping:
                self.peer.connection.sendall(batch + frame(b"\x80"))
                self.pings.append(time.monotonic())
                next_ping = now + 0.1
            else:
                self.peer.connection.sendall(batch)
        # What had come back while the flood still went on: answers that waited for its end would be none.
        self.answered_during_flood = len(self.answers)
        flooded.set()
        reader.join()
        answers = self.answers + [math.inf] * (len(self.pings) - len(self.answers))
        return [answer - ping for ping, answer in zip(self.pings, answers)]
