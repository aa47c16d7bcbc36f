"""The browser program's page at /play/: its files with their types (the web app manifest as
application/manifest+json), revalidated on every load (the worker too, so a new build is seen on
the next visit), gzip copies for browsers that take them, and nothing else of the build folder."""

import gzip
import os

import pytest

from conftest import TEST_KEY
from plimo_server import ServerConfig, create_app

FILES = {"index.html": b"<!DOCTYPE html><title>page</title>", "page.css": b"main {}",
         "page.js": b"var page;", "touch_controls.js": b"var touch;",
         "text_input.js": b"var typing;", "offline.js": b"var offline;",
         "sw.js": b"var CACHE;", "plimo.js": b"var Module;",
         "plimo.wasm": b"\0asm\1\0\0\0", "song.ogg": b"OggS\0\2", "icon.png": b"\x89PNG",
         "icon-192.png": b"\x89PNG 192", "icon-512.png": b"\x89PNG 512",
         "manifest.webmanifest": b'{"name": "Plimo"}'}


@pytest.fixture
def web_folder(tmp_path):
    folder = tmp_path / "web"
    folder.mkdir()
    for name, data in FILES.items():
        (folder / name).write_bytes(data)
    for name in ("index.html", "plimo.js", "plimo.wasm"):
        (folder / (name + ".gz")).write_bytes(gzip.compress(FILES[name]))
    (folder / "CMakeCache.txt").write_text("PLIMO_SCRAMBLE_KEY:STRING=secret\n")
    return folder


@pytest.fixture
def client_for(new_database):
    def make(folder):
        app = create_app(ServerConfig(db=new_database(), key=TEST_KEY, web_dir=folder))
        return app.test_client()
    return make


@pytest.mark.parametrize("path, name, content_type", [
    ("/play/", "index.html", "text/html; charset=utf-8"),
    ("/play/page.css", "page.css", "text/css; charset=utf-8"),
    ("/play/page.js", "page.js", "text/javascript; charset=utf-8"),
    ("/play/touch_controls.js", "touch_controls.js", "text/javascript; charset=utf-8"),
    ("/play/text_input.js", "text_input.js", "text/javascript; charset=utf-8"),
    ("/play/offline.js", "offline.js", "text/javascript; charset=utf-8"),
    ("/play/sw.js", "sw.js", "text/javascript; charset=utf-8"),
    ("/play/plimo.js", "plimo.js", "text/javascript; charset=utf-8"),
    ("/play/plimo.wasm", "plimo.wasm", "application/wasm"),
    ("/play/song.ogg", "song.ogg", "audio/ogg"),
    ("/play/icon.png", "icon.png", "image/png"),
    ("/play/icon-192.png", "icon-192.png", "image/png"),
    ("/play/icon-512.png", "icon-512.png", "image/png"),
    ("/play/manifest.webmanifest", "manifest.webmanifest", "application/manifest+json"),
])
def test_each_file_with_its_type_revalidated_on_every_load(web_folder, client_for, path, name,
                                                           content_type):
    client = client_for(web_folder)
    r = client.get(path)
    assert r.status_code == 200
    assert r.headers["Content-Type"] == content_type
    assert r.headers["Cache-Control"] == "no-cache"
    assert "Content-Encoding" not in r.headers
    assert r.data == FILES[name]
    # Only the page's own files run: no inline script or style; the module may be compiled.
    policy = r.headers["Content-Security-Policy"]
    assert "default-src 'self'" in policy and "'unsafe-inline'" not in policy
    assert "script-src 'self' 'wasm-unsafe-eval';" in policy
    # A browser asking again with what it has gets "not modified".
    again = client.get(path, headers={"If-None-Match": r.headers["ETag"]})
    assert again.status_code == 304


def test_gzip_copy_for_browsers_that_take_it_while_it_is_current(web_folder, client_for):
    client = client_for(web_folder)
    r = client.get("/play/plimo.wasm", headers={"Accept-Encoding": "gzip, deflate"})
    assert r.headers["Content-Encoding"] == "gzip"
    assert r.headers["Content-Type"] == "application/wasm"
    assert "Accept-Encoding" in r.headers["Vary"]
    assert gzip.decompress(r.data) == FILES["plimo.wasm"]
    # The song has no copy: it is compressed already.
    assert "Content-Encoding" not in client.get(
        "/play/song.ogg", headers={"Accept-Encoding": "gzip"}).headers
    # A copy older than its file (a build that stopped half way) is not sent.
    copy = web_folder / "plimo.js.gz"
    older = (web_folder / "plimo.js").stat().st_mtime - 60
    os.utime(copy, (older, older))
    r = client.get("/play/plimo.js", headers={"Accept-Encoding": "gzip"})
    assert "Content-Encoding" not in r.headers and r.data == FILES["plimo.js"]


@pytest.mark.parametrize("path", ["/play/CMakeCache.txt", "/play/index.html.gz",
                                  "/play/../CMakeCache.txt", "/play/%2e%2e/CMakeCache.txt",
                                  "/play/sub/index.html"])
def test_nothing_else_of_the_build_folder(web_folder, client_for, path):
    assert client_for(web_folder).get(path).status_code == 404


def test_the_page_has_one_address(web_folder, client_for):
    client = client_for(web_folder)
    for path in ("/play", "/play/index.html"):
        r = client.get(path)
        assert r.status_code == 308 and r.headers["Location"].endswith("/play/")


def test_no_page_before_the_build(tmp_path, client_for):
    assert client_for(tmp_path / "not-built").get("/play/").status_code == 404
