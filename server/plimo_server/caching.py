"""Answers of the public pages and the read API: the same for everyone who asks (they never read
the session), so a browser or a shared cache may keep them a few seconds, and a browser asking
again with the ETag of what it has gets 304 Not Modified. Also the Server-Timing figures the
benchmark reads: the time the data layer took for this answer."""

import time
from contextlib import contextmanager

from flask import Response, g, request

PUBLIC_CACHE_CONTROL = "public, max-age=5"


@contextmanager
def timed():
    """Counts the time of the block as the answer's data-layer time."""
    start = time.perf_counter()
    try:
        yield
    finally:
        g.data_seconds = g.get("data_seconds", 0.0) + time.perf_counter() - start


def public(body, mimetype: str, status: int = 200) -> Response:
    response = Response(body, status=status, mimetype=mimetype)
    response.headers["Cache-Control"] = PUBLIC_CACHE_CONTROL
    if "data_seconds" in g:
        response.headers["Server-Timing"] = f"db;dur={g.data_seconds * 1000:.2f}"
    if status == 200:
        response.add_etag()
        response = response.make_conditional(request)
    return response
