#!/usr/bin/env python3
"""Serves the built site (scripts/web --serve): a static file server like any host would be,
with the types a browser wants for the game's files, the gzip copies of the page's files
(made by scripts/web beside them) for browsers that take gzip, and no caching by the browser
itself (the service worker keeps the offline copy)."""
import argparse
import email.utils
import functools
import http.server
import io
import os


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      '.wasm': 'application/wasm', '.webmanifest': 'application/manifest+json',
                      '.js': 'text/javascript', '.data': 'application/octet-stream'}

    def send_head(self):
        # The gzip copy scripts/web made beside a file, for a browser that takes gzip.
        path = self.translate_path(self.path)
        packed = path + '.gz'
        if 'gzip' in self.headers.get('Accept-Encoding', '') and os.path.isfile(path) and os.path.isfile(packed):
            written = int(os.stat(packed).st_mtime)
            if self.unchanged_since(written):
                self.send_response(304)
                self.end_headers()
                return None
            with open(packed, 'rb') as f:
                body = f.read()
            self.send_response(200)
            self.send_header('Last-Modified', self.date_time_string(written))
            self.send_header('Content-Type', self.guess_type(path))
            self.send_header('Content-Encoding', 'gzip')
            self.send_header('Content-Length', str(len(body)))
            self.send_header('Vary', 'Accept-Encoding')
            self.end_headers()
            return io.BytesIO(body)
        return super().send_head()

    # A revalidation (the service worker caching what the page just loaded) of an unchanged file.
    def unchanged_since(self, written):
        since = self.headers.get('If-Modified-Since')
        if not since:
            return False
        try:
            return email.utils.parsedate_to_datetime(since).timestamp() >= written
        except (TypeError, ValueError):
            return False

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
