#!/usr/bin/env python3
"""Serves a built site folder on 127.0.0.1 until stopped, as a host should: the site's own media
types, and to a browser that accepts gzip the precompressed copy (FILE.gz) the build made of a
file, with Content-Encoding and Vary. Prints "serving on http://127.0.0.1:PORT/" once listening
(--port 0 picks a free port)."""
import argparse
import functools
import http.server
import os


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        '.js': 'text/javascript',
        '.wasm': 'application/wasm',
        '.webmanifest': 'application/manifest+json',
    }

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path) and self.path.split('?')[0].endswith('/'):
            path = os.path.join(path, 'index.html')
        compressed = path + '.gz'
        accepted = 'gzip' in self.headers.get('Accept-Encoding', '')
        if not (accepted and os.path.isfile(path) and os.path.isfile(compressed)):
            return super().send_head()
        body = open(compressed, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', self.guess_type(path))
        self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(os.fstat(body.fileno()).st_size))
        self.send_header('Last-Modified', self.date_time_string(int(os.path.getmtime(path))))
        self.end_headers()
        return body

    # Caches keep the two forms of a file apart.
    def end_headers(self):
        self.send_header('Vary', 'Accept-Encoding')
        super().end_headers()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('folder')
    parser.add_argument('--port', type=int, default=8000)
    arguments = parser.parse_args()
    handler = functools.partial(SiteHandler, directory=arguments.folder)
    with http.server.ThreadingHTTPServer(('127.0.0.1', arguments.port), handler) as server:
        print(f'serving on http://127.0.0.1:{server.server_address[1]}/', flush=True)
        server.serve_forever()


if __name__ == '__main__':
    main()
