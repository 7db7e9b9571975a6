"""Serves a folder over HTTP on the loopback address, at a port the system picks, for
scripts/web-check: the port is written to PORT_FILE once the server listens.

    serve.py FOLDER PORT_FILE
"""
import functools
import http.server
import sys


def main(arguments):
    if len(arguments) != 2:
        sys.exit(__doc__)
    folder, port_file = arguments
    handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler) as server:
        with open(port_file, "w", encoding="utf-8") as file:
            file.write(f"{server.server_address[1]}\n")
        server.serve_forever()


if __name__ == "__main__":
    main(sys.argv[1:])
