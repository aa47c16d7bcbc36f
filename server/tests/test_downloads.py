"""The downloads page at /download/: every released file of the folder with its version, size,
SHA-256 and purpose, the files with their content types, nothing else of the folder, and the
link to it from every page's header and from the send-game page."""

import hashlib
import re

import pytest

from conftest import TEST_KEY
from plimo_server import ServerConfig, create_app

RELEASED = {
    "plimo_1.2.0_amd64.deb": (b"!<arch>\ndebian-binary", "application/vnd.debian.binary-package"),
    "plimo-server_1.2.0_all.deb": (b"!<arch>\nserver", "application/vnd.debian.binary-package"),
    "plimo-1.2.0-win32.zip": (b"PK\3\4windows", "application/zip"),
    "plimo-1.10.0-win32.zip": (b"PK\3\4newer", "application/zip"),
    "plimo-1.2.0-web.zip": (b"PK\3\4web", "application/zip"),
    "SHA256SUMS": (b"0" * 64 + b"  plimo_1.2.0_amd64.deb\n", "text/plain; charset=utf-8"),
}
PRIVATE = ("notes.txt", "plimo-1.2.0-win32.zip.part", "plimo_.deb")


@pytest.fixture
def dist(tmp_path):
    folder = tmp_path / "dist"
    (folder / "plimo-linux-x86_64").mkdir(parents=True)
    for name, (data, _) in RELEASED.items():
        (folder / name).write_bytes(data)
    for name in PRIVATE:
        (folder / name).write_bytes(b"private")
    (folder / "plimo-linux-x86_64" / "accepted_build.json").write_text("{}")
    (tmp_path / "secret.deb").write_bytes(b"outside")
    (folder / "plimo_9.9.9_amd64.deb").symlink_to(tmp_path / "secret.deb")
    return folder


@pytest.fixture
def client_for(new_database):
    def make(folder, web=None):
        config = ServerConfig(db=new_database(), key=TEST_KEY, downloads_dir=folder, web_dir=web)
        return create_app(config).test_client()
    return make


def rows(html):
    """(name, version, bytes, sha256) of each listed file, in the page's order."""
    return re.findall(r'<a href="/download/([^"]+)"[^>]*>[^<]+</a></td>\s*<td>([^<]*)</td>\s*'
                      r'<td data-bytes="(\d+)">.*?<code>([0-9a-f]{64})</code>', html, re.S)


def test_lists_every_released_file_with_version_size_and_checksum(dist, client_for):
    page = client_for(dist).get("/download/")
    assert page.status_code == 200
    listed = rows(page.get_data(as_text=True))
    assert [name for name, *_ in listed] == [
        "plimo_1.2.0_amd64.deb", "plimo-1.10.0-win32.zip", "plimo-1.2.0-win32.zip",
        "plimo-1.2.0-web.zip", "plimo-server_1.2.0_all.deb", "SHA256SUMS"]
    for name, version, size, sha256 in listed:
        data = RELEASED[name][0]
        assert int(size) == len(data)
        assert sha256 == hashlib.sha256(data).hexdigest()
        assert version == (re.search(r"\d+(\.\d+)+", name).group(0) if name != "SHA256SUMS" else "-")
    text = page.get_data(as_text=True)
    assert "apt install ./plimo_1.2.0_amd64.deb" in text
    assert "plimo.exe" in text


def test_each_file_is_served_with_its_type_and_bytes(dist, client_for):
    client = client_for(dist)
    for name, (data, content_type) in RELEASED.items():
        r = client.get(f"/download/{name}")
        assert r.status_code == 200, name
        assert r.data == data
        assert r.headers["Content-Type"] == content_type
        assert r.headers["X-Content-Type-Options"] == "nosniff"
        if name != "SHA256SUMS":
            assert r.headers["Content-Disposition"] == f"attachment; filename={name}"
        assert client.get(f"/download/{name}",
                          headers={"If-None-Match": r.headers["ETag"]}).status_code == 304


@pytest.mark.parametrize("path", [
    "/download/notes.txt", "/download/plimo-1.2.0-win32.zip.part", "/download/plimo_.deb",
    "/download/plimo-linux-x86_64/accepted_build.json", "/download/..%2Fsecret.deb",
    "/download/plimo_9.9.9_amd64.deb", "/download/plimo_1.3.0_amd64.deb",
])
def test_nothing_else_of_the_folder_or_beyond_it(dist, client_for, path):
    client = client_for(dist)
    assert client.get(path).status_code == 404
    assert "9.9.9" not in client.get("/download/").get_data(as_text=True)


def test_a_changed_file_gets_its_new_checksum(dist, client_for):
    client = client_for(dist)
    client.get("/download/")
    (dist / "SHA256SUMS").write_bytes(b"a new list, longer than before\n")
    listed = dict((name, sha) for name, _, _, sha in rows(client.get("/download/").get_data(as_text=True)))
    assert listed["SHA256SUMS"] == hashlib.sha256(b"a new list, longer than before\n").hexdigest()


def test_an_empty_or_missing_folder_says_so(tmp_path, client_for):
    for folder in (tmp_path, tmp_path / "missing"):
        page = client_for(folder).get("/download/")
        assert page.status_code == 200
        assert "No release has been published here yet." in page.get_data(as_text=True)


def test_linked_from_every_page_header_and_the_send_game_page(dist, client_for, tmp_path):
    web = tmp_path / "web"
    web.mkdir()
    (web / "index.html").write_text("<!DOCTYPE html>")
    client = client_for(dist, web)
    for path in ("/", "/scores/", "/scores/records", "/download/"):
        header = client.get(path).get_data(as_text=True).split("</header>")[0]
        assert '<a href="/download/">Download</a>' in header, path
    assert client.get("/download").status_code == 308
    page = client.get("/sendgamefromgame.asp?from=a%40example.org&to=b%40example.org")
    text = page.get_data(as_text=True).split("</header>")[1]
    assert 'href="/download/"' in text and 'href="/play/"' in text
