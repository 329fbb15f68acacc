#!/usr/bin/env python3
"""Makes the fuzz targets' seed corpora and leaves them in fuzz/corpus/<target>/.

The stream seeds come from real traffic: run the end-to-end tests (or a real client against the
reference server) with ZANDOREL_RECORD=<folder> and give that folder here. What a server sent
becomes the client's stream seeds; what the clients sent becomes the server's, with their login
tickets signed again with the fuzz harness's secret so that the logins pass. The seeds of the
other targets are the inputs the tests and the tools use.

usage: fuzz/make_corpus.py RECORDING_FOLDER
"""
import hashlib
import hmac
import os
import struct
import sys
from pathlib import Path

PACKET = 272
SECRET = b"fuzz-secret-0123456789abcdef"  # fuzz/server_harness.h
EXPIRY = 4102444800
MAX_PACKETS = 48  # per seed: enough for a login, a deal, an auction and a round's first plays
HERE = Path(__file__).resolve().parent
CORPUS = HERE / "corpus"


def packets(data):
    return [data[i:i + PACKET] for i in range(0, len(data) - PACKET + 1, PACKET)]


def write(target, name, data):
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    (folder / name).write_bytes(bytes(data))


def arrivals(chunks, time):
    """Records [length][time][bytes]; length 0 stands for a whole packet."""
    out = bytearray()
    for chunk in chunks:
        out += bytes([0 if len(chunk) == PACKET else len(chunk), time]) + chunk
    return out


def resign(p):
    """A login or re-login packet with a ticket of the harness's secret for the same account."""
    if p[3] not in (18, 28):
        return p
    account = p[16:32].split(b"\0")[0]
    mac = hmac.new(SECRET, account + b"$" + str(EXPIRY).encode(), hashlib.sha256).hexdigest()[:32]
    ticket = f"{EXPIRY}.{mac}".encode()
    q = bytearray(p)
    q[32:260] = ticket + bytes(228 - len(ticket))
    return bytes(q)


def from_recordings(folder):
    outs = sorted(folder.glob("*.out"), key=lambda f: f.stat().st_size, reverse=True)
    ins = sorted(folder.glob("*.in"), key=lambda f: f.stat().st_size, reverse=True)
    for n, f in enumerate(outs[:8]):
        ps = packets(f.read_bytes())[:MAX_PACKETS]
        write("client_stream", f"recorded-{n}", arrivals(ps, 5))
        # The same stream torn at odd places, as a network may deliver it.
        flat = b"".join(ps)
        torn = [flat[i:i + 97] for i in range(0, len(flat), 97)]
        write("client_stream", f"recorded-{n}-torn", arrivals(torn, 1))
    for n, f in enumerate(ins[:8]):
        ps = [resign(p) for p in packets(f.read_bytes())][:MAX_PACKETS]
        write("server_stream", f"recorded-{n}", arrivals(ps, 10))
    # The three clients of one table, round robin, without their logins (the harness logs in).
    by_server = {}
    for f in folder.glob("*.in"):
        by_server.setdefault(f.name.split("-")[0], []).append(f)
    n = 0
    for pid, files in sorted(by_server.items()):
        if len(files) < 3:
            continue
        streams = [[p for p in packets(f.read_bytes()) if p[3] not in (18, 28)] for f in sorted(files)[:3]]
        out = bytearray()
        for i in range(min(MAX_PACKETS // 3, max(len(s) for s in streams))):
            for who, s in enumerate(streams):
                if i < len(s):
                    out += bytes([who, 0, 5]) + s[i]
        write("server_table", f"recorded-{n}", out)
        n += 1
    # What a proxy answers, then the start of a server's stream behind it.
    server = b"".join(packets(outs[0].read_bytes())[:6]) if outs else b""
    write("client_proxy", "password-then-route", arrivals([b"\x05\x02", b"\x01\x00", b"\x05\x00\x00\x01\x0a\x09\x08\x07\x1f\x90"], 2) + arrivals([server[i:i + 200] for i in range(0, len(server), 200)], 5))
    write("client_proxy", "no-auth-domain-route", arrivals([b"\x05\x00", b"\x05\x00\x00\x03\x04host\x1f\x90"], 2))
    write("client_proxy", "ipv6-route-byte-by-byte", arrivals([b"\x05", b"\x00"] + [bytes([b]) for b in b"\x05\x00\x00\x04" + bytes(16) + b"\x1f\x90"], 1))
    write("client_proxy", "refused-user", arrivals([b"\x05\x02", b"\x01\x01"], 2))


def fixed_seeds():
    lines = {
        "direct": "alice$t1$127.0.0.1$4000$东区一号桌$0$$0$$$",
        "proxy": "alice$t1$127.0.0.1$4000$东区一号桌$5$10.1.2.3$1080$bob$s3cret$",
        "watcher": "alice$t1$127.0.0.1$4000$东区一号桌$0$$0$$",
        "double-byte-account": "张三$t1$127.0.0.1$4000$东区一号桌$0$$0$$$",
        "port-out-of-range": "alice$t1$127.0.0.1$99999$table$0$$0$$$",
        "empty": "",
    }
    for name, line in lines.items():
        write("client_command_line", name, line.encode())
    msgs = {
        "round-busy-stand-up-leave": [(1125, 0, 0, 10), (771, 0, 0, 10), (1024, 0, 0, 10)],
        "rejoin-after-acceptance": [(0, 0, 0, 255), (22, 0, 0, 50)],
        "restore-minimize": [(0x112, 0xF020, 0, 5), (0x112, 0xF120, 0, 5), (0x112, 0xF012, 0, 5)],
        "busy-in-a-round": [(0, 0, 0, 255), (1125, 0, 0, 1), (771, 0, 0, 1)],
    }
    for name, seq in msgs.items():
        write("client_window_messages", name, b"".join(struct.pack("<HiiB", m, w, l, t) for m, w, l, t in seq))
    requests = {
        "advert": b"GET /ad/adkvo.php HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n",
        "advert-small": b"GET /ad/adkvo_86.php HTTP/1.1\r\n\r\n",
        "picture-head": b"HEAD /ad/coin.png HTTP/1.0\r\n\r\n",
        "rules": b"GET /gameinfo/kvo/ HTTP/1.0\r\nUser-Agent: x\r\n\r\n",
        "post": b"POST /ad/adkvo.php HTTP/1.0\r\nContent-Length: 3\r\n\r\nabc",
        "traversal": b"GET /../../etc/passwd HTTP/1.0\r\n\r\n",
    }
    for name, r in requests.items():
        write("server_http", name, r)
    for name, account in {"plain": b"alice", "bot-mark": b"~bot1", "dollar": b"a$b", "long": b"a" * 17}.items():
        mac = hmac.new(SECRET, account + b"$1800000060", hashlib.sha256).hexdigest()[:32]
        write("server_ticket", name, account + b"\0" + f"1800000060.{mac}".encode())
    write("server_ticket", "expired", b"alice\x001.00000000000000000000000000000000")
    options = {
        "end-to-end": ["--port", "4000", "--http-port", "0", "--data", "/tmp/d", "--secret-file", "/tmp/s"],
        "everything": ["--port", "4000", "--http-port", "18080", "--data", "d", "--secret-file", "s", "--turn-seconds", "15",
                       "--bid-seconds", "20", "--bot-delay", "0.5", "--wild", "off", "--seed", "7", "--host", "0.0.0.0",
                       "--stake", "100", "--start-gold", "10000", "--grace", "75"],
        "missing-value": ["--port"],
    }
    for name, args in options.items():
        write("server_options", name, "\0".join(args).encode())


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    from_recordings(Path(sys.argv[1]))
    fixed_seeds()
