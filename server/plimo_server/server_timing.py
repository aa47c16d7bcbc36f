"""The whole time the application took for an answer, in its Server-Timing header ("app"), from
the request reaching the application to its answer's headers: everything but the network and
the WSGI server itself."""

import time

HEADER = "Server-Timing"


class ServerTiming:
    def __init__(self, app):
        self.app = app

    def __call__(self, environ, start_response):
        start = time.perf_counter()

        def timed(status, headers, exc_info=None):
            took = f"app;dur={(time.perf_counter() - start) * 1000:.2f}"
            others = [v for n, v in headers if n.lower() == HEADER.lower()]
            headers = [(n, v) for n, v in headers if n.lower() != HEADER.lower()]
            headers.append((HEADER, ", ".join(others + [took])))
            return start_response(status, headers, exc_info)
        return self.app(environ, timed)
