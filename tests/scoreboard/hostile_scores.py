#!/usr/bin/env python3
"""A scoreboard that answers badly, for the game's tests, on loopback only.

usage: hostile_scores.py PORT_FILE MODE_FILE [UPSTREAM]

Listens on 127.0.0.1 on a free port, writes the port to PORT_FILE, and answers every request by
the mode named in MODE_FILE at that moment (read afresh for each request), so that a test can
change the answer between two games. POST /api/games always gives a good game ID, so that the
game gets as far as sending its result; the mode decides every other answer:
  garbage     bytes that are not JSON
  endless     a 200 whose body never ends
  drip        a 200 that sends one byte a second
  error500    a 500 with an HTML page
  shape       JSON of the wrong shape
  huge        a table of 100000 rows
  odd         a table whose initials hold bytes no font has, and a place to go with it
  deep        JSON nested 50000 deep
  edit        passes every request on to UPSTREAM (a real scoreboard, http://127.0.0.1:PORT) and
              its answer back, but changes one byte of a result's replay on its way: a cheat
Every request is logged on standard error as "METHOD PATH MODE".
"""
import http.server
import os
import json
import sys
import time
import urllib.error
import urllib.request


def table(rows, initials):
    return [{"rank": i + 1, "initials": initials(i), "kills": 1000 - i, "ticks": 60,
             "date": "2026-12-18T01:11:04Z", "entry": i + 1} for i in range(rows)]


class Hostile(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def mode(self):
        with open(sys.argv[2]) as f:
            return f.read().strip()

    def do_POST(self):
        length = int(self.headers.get("Content-Length", "0"))
        self.handle_any(self.rfile.read(length))

    def do_GET(self):
        self.handle_any(None)

    def pass_on(self, body):
        if body and "/result" in self.path:
            body = bytearray(body)
            body[-1] ^= 0x01  # the last run's length: another game than the one recorded
            body = bytes(body)
        request = urllib.request.Request(sys.argv[3] + self.path, data=body, method=self.command)
        if body is not None:
            request.add_header("Content-Type", "application/octet-stream")
        try:
            with urllib.request.urlopen(request, timeout=10) as answer:
                status, data = answer.status, answer.read()
        except urllib.error.HTTPError as refused:
            status, data = refused.code, refused.read()
        return self.answer(status, data)

    def handle_any(self, body):
        mode = self.mode()
        print(self.command, self.path, mode, file=sys.stderr, flush=True)
        if mode == "edit":
            return self.pass_on(body)
        if self.command == "POST" and self.path == "/api/games":
            body = json.dumps({"game": "0123456789abcdef0123456789abcdef", "rules": 1,
                               "art": "0000000000000000"})
            return self.answer(201, body.encode())
        if mode == "garbage":
            return self.answer(200 if self.command == "GET" else 201, b"\x00\xff{[garbage")
        if mode == "endless":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.end_headers()
            chunk = b"[" * 65536
            deadline = time.monotonic() + 30
            try:
                while time.monotonic() < deadline:
                    self.wfile.write(chunk)
            except OSError:
                pass
            self.close_connection = True
            return
        if mode == "drip":
            self.send_response(200)
            self.send_header("Content-Type", "application/json")
            self.send_header("Content-Length", "1000")
            self.end_headers()
            try:
                for _ in range(30):
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    time.sleep(1)
            except OSError:
                pass
            self.close_connection = True
            return
        if mode == "error500":
            return self.answer(500, b"<html><body>Internal Server Error</body></html>",
                               "text/html")
        if mode == "shape":
            return self.answer(201 if self.command == "POST" else 200,
                               json.dumps({"rows": "none", "rank": "first"}).encode())
        if mode == "huge":
            if self.command == "POST":
                return self.answer(201, json.dumps({"entry": 7, "rank": 5, "kills": 1}).encode())
            return self.answer(200, json.dumps(table(100000, lambda i: "ZZZ")).encode())
        if mode == "odd":
            if self.command == "POST":
                return self.answer(201, json.dumps({"entry": 3, "rank": 3, "kills": 1}).encode())
            odd = ["\u00e9\u00e8\u00ea", "\x00\x1b[", "\ud83d\ude00", "A\nB", "<>&", "abc"]
            return self.answer(200, json.dumps(table(10, lambda i: odd[i % len(odd)]))
                               .encode())
        if mode == "deep":
            return self.answer(200, b"[" * 50000 + b"]" * 50000)
        return self.answer(404, b'{"error": "no such mode"}')


def main():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Hostile)
    server.daemon_threads = True
    with open(sys.argv[1] + ".part", "w") as f:
        f.write(str(server.server_address[1]))
    os.rename(sys.argv[1] + ".part", sys.argv[1])
    server.serve_forever()


if __name__ == "__main__":
    main()
