"""The browser program's page at /play/: the files the web build leaves in its folder
(build/web: index.html, its style sheet and scripts, plimo.js, plimo.wasm, song.ogg, the icons,
the web app manifest and the page's worker sw.js), served from the same address as the
registration, so the page's requests need no permission across origins. Nothing is there while
the folder holds no page. The page has no inline script or style, so it runs under the strict
Content-Security-Policy (response_headers.py).

Every answer says Cache-Control: no-cache, so a browser asks each time whether a file changed
(an unchanged one comes back as 304 Not Modified) and never mixes a new page with an old module;
for the worker (/play/sw.js, whose scope is /play/) that is also how a browser learns of a new
build on the player's next visit. The manifest goes out as application/manifest+json.
A browser that takes gzip gets the build's gzip copy of a file (index.html.gz beside
index.html) when there is one as new as the file."""

from pathlib import Path

from flask import Blueprint, abort, redirect, request, send_file

CONTENT_TYPES = {
    "index.html": "text/html",  # Flask adds "; charset=utf-8" to text types
    "page.css": "text/css",
    "page.js": "text/javascript",
    "touch_controls.js": "text/javascript",
    "text_input.js": "text/javascript",
    "offline.js": "text/javascript",
    "sw.js": "text/javascript",
    "plimo.js": "text/javascript",
    "plimo.wasm": "application/wasm",  # what compiling while it streams in requires
    "song.ogg": "audio/ogg",
    "icon.png": "image/png",
    "icon-192.png": "image/png",
    "icon-512.png": "image/png",
    "manifest.webmanifest": "application/manifest+json",
}


def register(app, folder) -> None:
    folder = Path(folder)
    bp = Blueprint("play", __name__)

    @bp.get("/play")
    def bare():
        return redirect("/play/", code=308)

    @bp.get("/play/", defaults={"name": "index.html"})
    @bp.get("/play/<name>")
    def page_file(name):
        content_type = CONTENT_TYPES.get(name)
        path = folder / name
        if content_type is None or not path.is_file():
            abort(404)
        sent, encoding = path, None
        packed = folder / (name + ".gz")
        if ("gzip" in request.accept_encodings and packed.is_file()
                and packed.stat().st_mtime >= path.stat().st_mtime):
            sent, encoding = packed, "gzip"
        response = send_file(sent, mimetype=content_type, conditional=True, etag=True,
                             max_age=None)
        response.headers.pop("Content-Disposition", None)
        if encoding:
            response.headers["Content-Encoding"] = encoding
        response.headers["Vary"] = "Accept-Encoding"
        response.headers["Cache-Control"] = "no-cache"
        return response

    app.register_blueprint(bp)
