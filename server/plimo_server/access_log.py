"""One log line per request, with the password taken out of the query.

The member page receives the password in its query string; the bodies (which carry the
scrambled password) are never logged at all.
"""

import logging
import time
from urllib.parse import parse_qsl, quote, urlencode

log = logging.getLogger("plimo_server.access")


def clean_query(query: str) -> str:
    """The query without any parameter whose name mentions a password, in a printable form."""
    pairs = parse_qsl(query, keep_blank_values=True, encoding="latin-1")
    kept = [(k, v) for k, v in pairs if "password" not in k.lower()]
    return urlencode(kept, encoding="latin-1", quote_via=quote)


def loggable_path(environ) -> str:
    path = quote(environ.get("PATH_INFO", ""), safe="/:@!$&'()*+,;=-._~", encoding="latin-1")
    query = environ.get("QUERY_STRING", "")
    return f"{path}?{clean_query(query)}" if query else path


class AccessLog:
    def __init__(self, app):
        self.app = app

    def __call__(self, environ, start_response):
        started = time.monotonic()
        status = []

        def record_status(line, headers, exc_info=None):
            status.append(line.split(" ", 1)[0])
            return start_response(line, headers, exc_info)

        try:
            return self.app(environ, record_status)
        finally:
            log.info('%s "%s %s" %s %.3fs', environ.get("REMOTE_ADDR", "-"),
                     quote(environ.get("REQUEST_METHOD", "-"), safe=""), loggable_path(environ),
                     status[0] if status else "-", time.monotonic() - started)
