#!/usr/bin/env python3
"""A flooding network peer: joins a game that waits as the server on 127.0.0.1:7741,
agrees to its handshake, takes the seed, then sends one kind of in-game message (pause
'p', garbage 'g' or a board 'c') as fast as the connection takes them for a number of
seconds, reading whatever the game sends meanwhile. Prints the bytes it sent.
Usage: peer_flood.py <p|g|c> <seconds>"""
import socket
import struct
import sys
import threading
import time

kind, seconds = sys.argv[1], float(sys.argv[2])
s = socket.create_connection(("127.0.0.1", 7741))


def read(n):
    out = b""
    while len(out) < n:
        part = s.recv(n - len(out))
        if not part:
            sys.exit("the game closed the connection")
        out += part
    return out


for _ in range(4):  # the settings: whatever the game has, we have
    s.sendall(read(4))
s.sendall(struct.pack("<iii", 1, 0, 5) + b"Flood")
read(8)
read(struct.unpack("<i", read(4))[0])  # the game's name
read(4)  # the seed


def drain():
    try:
        while s.recv(65536):
            pass
    except OSError:
        pass


threading.Thread(target=drain, daemon=True).start()
message = b"c" + bytes([0] * 200) if kind == "c" else kind.encode()
chunk = message * (65536 // len(message))
sent = 0
end = time.monotonic() + seconds
while time.monotonic() < end:
    sent += s.send(chunk)
print(sent)
s.close()
