"""How large a request body each route takes, refused before a byte of it is read: the
registration reads its own (room for the replay field); every other route takes a few KiB, since
none of them reads a body at all."""

OTHER_ROUTES = 4 * 1024


class BodyLimits:
    def __init__(self, app, own_limit_paths, refusal):
        self.app = app
        self.own = set(own_limit_paths)
        self.refusal = refusal  # (environ, start_response) -> body of a 413 answer

    def __call__(self, environ, start_response):
        if environ.get("PATH_INFO") not in self.own:
            length = environ.get("CONTENT_LENGTH") or ""
            chunked = "chunked" in environ.get("HTTP_TRANSFER_ENCODING", "").lower()
            too_large = chunked or (length and (not length.isdigit() or int(length) > OTHER_ROUTES))
            if too_large:
                return self.refusal(environ, start_response)
        return self.app(environ, start_response)
