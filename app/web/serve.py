#!/usr/bin/env python3
"""Serves the built site (scripts/web --serve): a static file server like any host would be,
with the types a browser wants for the game's files and no caching by the browser itself
(the service worker keeps the offline copy)."""
import argparse
import functools
import http.server


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def end_headers(self):
        self.send_header('Cache-Control', 'no-cache')
        super().end_headers()

    def log_message(self, format, *args):  # quiet: one line per request is noise for the tests
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument('--directory', required=True)
    parser.add_argument('--host', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=8080)
    a = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=a.directory)
    with http.server.ThreadingHTTPServer((a.host, a.port), handler) as server:
        server.serve_forever()


if __name__ == '__main__':
    main()
