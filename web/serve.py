#!/usr/bin/env python3
"""Serves the built page on 127.0.0.1, from port 8080 up (the first free one).

Prints one line `serving http://127.0.0.1:PORT/` once it listens; Ctrl+C
stops it. WebAssembly goes out as application/wasm (the browsers compile it
while it downloads only then). Usage: serve.py FOLDER [--port-file FILE]
"""
import functools
import http.server
import os
import socket
import sys


class PageHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def end_headers(self):
        # Every build is new: the browser asks again rather than mixing builds.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass  # one line at start is all this server says


def main(argv):
    if len(argv) < 2 or not os.path.isdir(argv[1]):
        print("usage: serve.py FOLDER [--port-file FILE]", file=sys.stderr)
        return 2
    port_file = argv[argv.index("--port-file") + 1] if "--port-file" in argv else None
    handler = functools.partial(PageHandler, directory=argv[1])
    server = None
    for port in range(8080, 8180):
        try:
            server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
            break
        except OSError:
            continue
    if server is None:
        print("serve.py: no free port from 8080 to 8179 on 127.0.0.1", file=sys.stderr)
        return 1
    url = "http://127.0.0.1:%d/" % server.server_address[1]
    if port_file:
        with open(port_file, "w", encoding="utf-8") as f:
            f.write(url + "\n")
    print("serving " + url, flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    finally:
        server.server_close()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
