"""Headers every answer carries: no content sniffing, a Content-Security-Policy, and redirects
that name no host, so a forged Host header cannot send anyone elsewhere.

The policy lets a page load only this server's own files: no inline script, style or event
attribute, no framing by other sites, forms posted only here. The browser program's page also
compiles its WebAssembly module ('wasm-unsafe-eval', which allows no JavaScript eval) and plays
the sounds it makes in memory (blob: media) where the browser has no Web Audio."""

from urllib.parse import urlsplit, urlunsplit

PLAY_PREFIX = "/play/"

_POLICY = ("default-src 'self'; script-src 'self'{script}; style-src 'self'; img-src 'self'; "
           "media-src 'self'{media}; object-src 'none'; base-uri 'none'; "
           "frame-ancestors 'none'; form-action 'self'")
PAGE_POLICY = _POLICY.format(script="", media="")
PLAY_POLICY = _POLICY.format(script=" 'wasm-unsafe-eval'", media=" blob:")

_REPLACED = ("x-content-type-options", "content-security-policy")


def policy_for(path: str) -> str:
    return PLAY_POLICY if path.startswith(PLAY_PREFIX) else PAGE_POLICY


def relative(location: str) -> str:
    parts = urlsplit(location)
    if not parts.scheme and not parts.netloc:
        return location
    return urlunsplit(("", "", parts.path or "/", parts.query, parts.fragment))


class ResponseHeaders:
    def __init__(self, app):
        self.app = app

    def __call__(self, environ, start_response):
        always = [("X-Content-Type-Options", "nosniff"),
                  ("Content-Security-Policy", policy_for(environ.get("PATH_INFO", "")))]

        def amended(status, headers, exc_info=None):
            kept = [(n, relative(v) if n.lower() == "location" else v) for n, v in headers
                    if n.lower() not in _REPLACED]
            return start_response(status, kept + always, exc_info)
        return self.app(environ, amended)
