"""The downloads page at /download/: every released file in the folder the operator names
(--downloads, default build/dist of the repository, which scripts/release.sh fills), each with
its version, size, SHA-256 and what it is for, and the files themselves at /download/NAME.

Only files whose names are of a released kind are listed and served, each with its own content
type; anything else in the folder (work files, the accepted-build records) stays private, and a
name in the address is only ever looked up among the listed ones, never joined to the folder.
A file's SHA-256 is computed here from its bytes (remembered while its size and time stay the
same), so the page cannot show a checksum that the file does not have."""

import hashlib
import re
import threading
from dataclasses import dataclass
from pathlib import Path

from flask import Blueprint, abort, redirect, render_template, send_file

VERSION = r"(?P<version>[0-9]+(?:\.[0-9]+)*)"

# (name pattern, content type, what the file is for), in the order the page lists them.
KINDS = (
    (re.compile(rf"plimo_{VERSION}_amd64\.deb"), "application/vnd.debian.binary-package",
     "The game for Debian 12 and later on 64-bit PCs: apt install ./{name}"),
    (re.compile(rf"plimo-{VERSION}-win32\.zip"), "application/zip",
     "The game for Windows: unpack the folder and start plimo.exe"),
    (re.compile(rf"plimo-{VERSION}-web\.zip"), "application/zip",
     "The browser program's files, for a server's /play/ folder"),
    (re.compile(rf"plimo-server_{VERSION}_all\.deb"), "application/vnd.debian.binary-package",
     "The competition server, for operators: apt install ./{name}"),
    (re.compile(r"SHA256SUMS"), "text/plain",
     "The SHA-256 of every file here: sha256sum -c SHA256SUMS"),
)


@dataclass(frozen=True)
class Download:
    name: str
    version: str  # "" for the checksum list
    size: int
    sha256: str
    purpose: str
    content_type: str


class DownloadFolder:
    def __init__(self, folder):
        self._folder = Path(folder)
        self._lock = threading.Lock()
        self._digests = {}  # name -> ((size, mtime_ns), sha256)

    def _digest(self, path: Path, stat) -> str:
        stamp = (stat.st_size, stat.st_mtime_ns)
        with self._lock:
            known = self._digests.get(path.name)
        if known and known[0] == stamp:
            return known[1]
        h = hashlib.sha256()
        with open(path, "rb") as f:
            while chunk := f.read(1 << 20):
                h.update(chunk)
        with self._lock:
            self._digests[path.name] = (stamp, h.hexdigest())
        return h.hexdigest()

    def listing(self) -> list:
        """The released files now in the folder, newest version first within each kind."""
        try:
            names = [p.name for p in self._folder.iterdir()]
        except OSError:
            return []
        found = []
        for order, (pattern, content_type, purpose) in enumerate(KINDS):
            for name in names:
                m = pattern.fullmatch(name)
                path = self._folder / name
                if not m or path.is_symlink() or not path.is_file():
                    continue
                stat = path.stat()
                version = m.groupdict().get("version") or ""
                found.append((order, tuple(-int(n) for n in version.split(".") if n), name,
                              Download(name, version, stat.st_size, self._digest(path, stat),
                                       purpose.format(name=name), content_type)))
        return [d for *_, d in sorted(found)]

    def find(self, name: str):
        for download in self.listing():
            if download.name == name:
                return download, self._folder / download.name
        return None, None


def register(app, folder) -> None:
    files = DownloadFolder(folder)
    bp = Blueprint("downloads", __name__)

    @bp.get("/download")
    def bare():
        return redirect("/download/", code=308)

    @bp.get("/download/")
    def page():
        response = app.make_response(render_template("downloads.html", downloads=files.listing()))
        response.headers["Cache-Control"] = "no-cache"
        return response

    @bp.get("/download/<name>")
    def download(name):
        found, path = files.find(name)
        if found is None:
            abort(404)
        response = send_file(path, mimetype=found.content_type, conditional=True, etag=True,
                             max_age=None, as_attachment=found.name != "SHA256SUMS",
                             download_name=found.name)
        response.headers["Cache-Control"] = "no-cache"
        return response

    app.register_blueprint(bp)
