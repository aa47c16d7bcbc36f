"""Headers every answer carries: no content sniffing, no framing by other sites, and redirects
that name no host, so a forged Host header cannot send anyone elsewhere."""

from urllib.parse import urlsplit, urlunsplit

ALWAYS = [("X-Content-Type-Options", "nosniff"),
          ("Content-Security-Policy", "frame-ancestors 'none'")]


def relative(location: str) -> str:
    parts = urlsplit(location)
    if not parts.scheme and not parts.netloc:
        return location
    return urlunsplit(("", "", parts.path or "/", parts.query, parts.fragment))


class ResponseHeaders:
    def __init__(self, app):
        self.app = app

    def __call__(self, environ, start_response):
        def amended(status, headers, exc_info=None):
            kept = [(n, relative(v) if n.lower() == "location" else v) for n, v in headers
                    if n.lower() not in ("x-content-type-options", "content-security-policy")]
            return start_response(status, kept + ALWAYS, exc_info)
        return self.app(environ, amended)
