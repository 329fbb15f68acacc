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


def chat_input(flags, filter_file, records):
    """The chat target's input: [flags][filter length][filter file] and its records."""
    return bytes([flags]) + struct.pack("<H", len(filter_file)) + filter_file + b"".join(records)


def chat_line(mask, body, time=5):
    """A chat line record: the packet's bytes from 16 on."""
    body = body[:PACKET - 16]
    return bytes([0, mask, 0 if len(body) == PACKET - 16 else len(body), time]) + body


def chat_enter(text, time=5):
    return bytes([1, len(text), time]) + text


def chat_wrap(width, text):
    return bytes([3]) + struct.pack("<h", width) + bytes([len(text)]) + text


def shipped_filter():
    return (HERE.parent / "assets" / "chat-filter.txt").read_bytes()


def chat_from_recordings(folder):
    """Chat lines as the server relayed them, and lines the clients typed, behind the shipped filter."""
    heard = [p for f in sorted(folder.glob("*.out")) for p in packets(f.read_bytes()) if p[3] == 19]
    said = [p for f in sorted(folder.glob("*.in")) for p in packets(f.read_bytes()) if p[3] == 19]
    for n, p in enumerate(heard[:4]):
        write("client_chat", f"recorded-heard-{n}", chat_input(1, shipped_filter(), [chat_line(p[6], p[16:])]))
    for n, p in enumerate(said[:4]):
        text = p[16:216].split(b"\0")[0].decode("gbk", "replace").encode()
        write("client_chat", f"recorded-said-{n}", chat_input(1, shipped_filter(), [chat_enter(text[:255])]))


def chat_seeds():
    gbk = lambda t: t.encode("gbk")
    long_line = gbk("大家好，") + b"x" * 60 + gbk("再来一局")
    write("client_chat", "shipped-filter-three-speakers-and-a-notice", chat_input(1, shipped_filter(), [
        chat_line(4, gbk("你好 fuck 赌博")), chat_line(1, long_line), chat_line(2, gbk("我先出")),
        chat_line(0, gbk("系统通知：服务器将于十分钟后维护")), chat_line(0x0F, b"\x01\x7f\xff\x80\xa1")]))
    hand_made = "\ufeff# remark\r\n\r\nfoo\r\n#not a word\r\nbar\r\r\n\n\nfoobar\nba".encode()
    write("client_chat", "bom-crlf-remarks-empty-entries", chat_input(1, hand_made, [
        chat_line(4, b"foofoobarbar ffoooo ba\r\n"), chat_line(1, b"#foo bar")]))
    write("client_chat", "enter-gate", chat_input(1, b"", [
        chat_enter("大家好".encode(), 0), chat_enter("再来".encode(), 90), chat_enter(b"", 0),
        chat_enter(("长" * 120).encode()[:255], 5)]))
    write("client_chat", "watcher-enter", chat_input(2, b"", [chat_enter(b"hello", 5), chat_line(4, b"hi")]))
    write("client_chat", "history-overflow-then-a-key", chat_input(1, b"", [chat_line(4, b"line %d" % i, 0) for i in range(102)] + [bytes([2, ord("a"), 5])]))
    write("client_chat", "wrap-widths", chat_input(0, b"", [
        chat_wrap(w, "大家好，abc再来一局ＡＢＣ€".encode()) for w in (0, -1, 1, 2, 3, 44, 32767, -32768)] +
        [chat_wrap(44, b"ab\0cd"), chat_wrap(5, b"\xff\xfe\xc3")]))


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
    chat_from_recordings(Path(sys.argv[1]))
    fixed_seeds()
    chat_seeds()
