"""The network port, and a peer that speaks the protocol in bare bytes."""
import contextlib
import fcntl
import os
import socket
import struct
import tempfile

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


class Peer(contextlib.AbstractContextManager):
    def __init__(self, connection):
        connection.settimeout(TIMEOUT)
        self.connection = connection

    def __exit__(self, *_):
        self.connection.close()

    def send(self, payload):
        self.connection.sendall(struct.pack(">I", len(payload)) + payload)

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
