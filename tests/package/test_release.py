"""The release as players and an operator get it, on this machine (as root): what
`scripts/release.sh --test-settings` left in PLIMO_DIST, built for the competition server the
tests start on the loopback (127.0.0.1:28725).

- plimo_<version>_amd64.deb: lintian clean, installed with apt-get, `plimo --version`, its desktop
  entry, AppStream entry and manual page, the installed program on Xvfb to the title, a key file
  played to the runner's summary, a registration counted as an accepted build by a server that
  knows only the release's records, a reinstall, and a purge that leaves no file behind; a
  player's settings untouched throughout.
- plimo-server_<version>_all.deb: its account, private state and settings, its unit started by
  systemd where the machine runs it (else the unit's own command line as the unit's user), a
  registration accepted, the downloads page against SHA256SUMS, and a purge that removes the
  account and then the state.
- plimo-<version>-win32.zip: its three files, and a registration from its program under Wine
  counted as an accepted build.

Environment: PLIMO_DIST (the release), PLIMO_RUNNER (the headless runner of the same sources),
PLIMO_DRIVER_EXE (the Wine end-to-end driver), PLIMO_KEY_CACHE (a CMakeCache.txt with the build's
scramble key), PLIMO_ARTEFACTS (screenshots)."""

import hashlib
import json
import os
import pwd
import re
import shutil
import socket
import sqlite3
import stat
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
for folder in ("tests/support", "tests/linux", "server", "server/tests"):
    sys.path.insert(0, os.path.join(REPO, folder))
from competition_server import MEMBER, PASSWORD  # noqa: E402
from game_client import game_body  # noqa: E402
from native_harness import NativeDesktop  # noqa: E402
from plimo_server.scramble import parse_key  # noqa: E402

DIST = os.environ.get("PLIMO_DIST", os.path.join(REPO, "build", "dist-test"))
VERSION = subprocess.run([os.path.join(REPO, "scripts", "version.sh")], check=True,
                         capture_output=True, text=True).stdout.strip()
ARCH = subprocess.run(["dpkg", "--print-architecture"], check=True, capture_output=True,
                      text=True).stdout.strip()
GAME_DEB = f"plimo_{VERSION}_{ARCH}.deb"
SERVER_DEB = f"plimo-server_{VERSION}_all.deb"
ZIP = f"plimo-{VERSION}-win32.zip"
TEST_PORT = "28725"
APT = ["apt-get", "-o", "DPkg::Lock::Timeout=600", "-y", "-q"]
APT_ENV = dict(os.environ, DEBIAN_FRONTEND="noninteractive")


def run(*args, **kw):
    kw.setdefault("check", True)
    return subprocess.run(args, capture_output=True, text=True, **kw)


def apt(*args):
    return subprocess.run(APT + list(args), cwd=DIST, env=APT_ENV, capture_output=True, text=True)


def package_files(package):
    """The files (not folders) dpkg lists for an installed package."""
    listed = run("dpkg", "-L", package).stdout.split("\n")
    return [p for p in listed if p and os.path.lexists(p) and not os.path.isdir(p)]


def read_text(path, **kw):
    with open(path, **kw) as f:
        return f.read()


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def release_records():
    """A build folder holding only the release's accepted-build records and the key's cache, as
    the end-to-end tests' competition server reads it (tests/support/competition_server.py)."""
    folder = tempfile.mkdtemp(prefix="plimo-release-builds-")
    for name in os.listdir(DIST):
        record = os.path.join(DIST, name, "accepted_build.json")
        if os.path.isfile(record):
            os.makedirs(os.path.join(folder, name))
            shutil.copy(record, os.path.join(folder, name))
    shutil.copy(os.environ["PLIMO_KEY_CACHE"], os.path.join(folder, "CMakeCache.txt"))
    return folder


def program_env(**extra):
    env = dict(os.environ, PLIMO_SCORE_HOST="127.0.0.1", PLIMO_HTTP_PORT=TEST_PORT,
               PLIMO_BUILD_DIR=release_records(),
               PLIMO_ARTEFACTS=os.environ.get("PLIMO_ARTEFACTS", tempfile.mkdtemp()))
    env.update(extra)
    return env


def run_existing_case(folder, case, env):
    """One of the programs' own end-to-end cases, against the release's program."""
    return subprocess.run([sys.executable, "-m", "unittest", "-v", case], cwd=os.path.join(REPO, folder),
                          env=env, capture_output=True, text=True, timeout=900)


class GamePackageTest(unittest.TestCase):

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("installs packages: run as root")
        # A player's own settings, which nothing of the package may touch.
        self.home = tempfile.mkdtemp(prefix="plimo-player-")
        self.settings = os.path.join(self.home, ".config", "plimo", "settings.ini")
        os.makedirs(os.path.dirname(self.settings))
        with open(self.settings, "w") as f:
            f.write("[SOFTWARE\\\\nimbari\\\\Plimo_Adventures]\n@class=REG_DWORD\n"
                    "lastLogin=sz:anna@example.com\n")
        self.settings_hash = sha256(self.settings)

    def assert_settings_kept(self):
        self.assertEqual(sha256(self.settings), self.settings_hash, "the player's settings changed")

    def test_installed_played_registered_reinstalled_and_purged(self):
        deb = os.path.join(DIST, GAME_DEB)
        self.assertEqual(run("lintian", "--fail-on", "error,warning", deb, check=False).returncode, 0)
        installed = apt("install", "./" + GAME_DEB)
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        self.addCleanup(apt, "purge", "plimo")
        self.assert_settings_kept()

        version = run("/usr/games/plimo", "--version").stdout
        self.assertRegex(version, r"^plimo %s \(build [0-9a-f]{16}\)\n$" % re.escape(VERSION))
        self.assertEqual(run("desktop-file-validate",
                             "/usr/share/applications/plimo-adventures.desktop").stdout, "")
        metainfo = "/usr/share/metainfo/example.nimbari.plimo_adventures.metainfo.xml"
        self.assertIn(f'version="{VERSION}"', read_text(metainfo))
        run("appstreamcli", "validate", "--no-net", metainfo)
        self.assertEqual(run("man", "-w", "6", "plimo").stdout.strip(),
                         "/usr/share/man/man6/plimo.6.gz")

        with self.subTest("the installed program on Xvfb shows the title"):
            os.environ["PLIMO_LINUX_EXE"] = "/usr/games/plimo"
            desktop = NativeDesktop("installed-title")
            try:
                desktop.start_game()
                desktop.wait_scene("title")
                desktop.screenshot("title")
                self.assertEqual(desktop.quit_game(), 0)
            finally:
                desktop.close()

        with self.subTest("a key file plays to the runner's summary"):
            folder = tempfile.mkdtemp(prefix="plimo-keys-")
            replay, summary = os.path.join(folder, "game.replay"), os.path.join(folder, "summary")
            runner = os.environ["PLIMO_RUNNER"]
            run(runner, "--keys", os.path.join(REPO, "tests", "linux", "short_game.keys"),
                "--frames", "1500", "--record", replay)
            expected = json.loads(run(runner, "--replay", replay).stdout)
            run("/usr/games/plimo", "--replay", replay, "--summary", summary)
            shown = json.loads(read_text(summary))
            self.assertTrue(expected["finished"])
            for field in ("score", "frames", "levels", "finished", "digest", "build"):
                self.assertEqual(shown[field], expected[field], field)

        with self.subTest("a registration counts as the release's accepted build"):
            case = run_existing_case("tests/linux", "test_native_online",
                                     program_env(PLIMO_LINUX_EXE="/usr/games/plimo",
                                                 PLIMO_HEADLESS=os.environ["PLIMO_RUNNER"]))
            self.assertEqual(case.returncode, 0, case.stderr[-3000:])
            self.assertNotIn("skipped", case.stderr)

        files = package_files("plimo")
        reinstalled = apt("install", "--reinstall", "./" + GAME_DEB)
        self.assertEqual(reinstalled.returncode, 0, reinstalled.stderr)
        self.assert_settings_kept()
        purged = apt("purge", "plimo")
        self.assertEqual(purged.returncode, 0, purged.stderr)
        self.assertEqual([f for f in files if os.path.lexists(f)], [])
        self.assertNotEqual(run("dpkg", "-s", "plimo", check=False).returncode, 0)
        self.assert_settings_kept()


def fetch(url, data=None, timeout=60):
    """(body, headers) of an HTTP answer; a form body is posted."""
    request = urllib.request.Request(url, data=data, headers={
        "Content-Type": "application/x-www-form-urlencoded"} if data else {})
    with urllib.request.urlopen(request, timeout=timeout) as answer:
        return answer.read(), answer.headers


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def environment_file(path):
    """KEY=VALUE lines as systemd's EnvironmentFile reads them (the whole rest of the line)."""
    values = {}
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line and not line.startswith("#"):
                key, _, value = line.partition("=")
                values[key] = value
    return values


def unit_command(unit, env):
    """The unit's ExecStart with $VARIABLES split into words, as systemd does."""
    with open(unit) as f:
        line = next(l for l in f if l.startswith("ExecStart="))
    words = []
    for word in line[len("ExecStart="):].split():
        words += env[word[1:]].split() if word.startswith("$") else [word]
    return words


class ServerPackageTest(unittest.TestCase):
    unit = "/lib/systemd/system/plimo-server.service"
    settings = "/etc/plimo-server/server.env"
    state = "/var/lib/plimo-server"

    def setUp(self):
        if os.geteuid() != 0:
            self.skipTest("installs packages: run as root")
        self.process = None

    def start_service(self, port):
        """systemd starts the unit where it runs; here (a container without it) the unit's own
        command line runs as the unit's user with the settings file's environment."""
        if os.path.isdir("/run/systemd/system"):
            run("systemctl", "restart", "plimo-server")
        else:
            env = environment_file(self.settings)
            command = unit_command(self.unit, env)
            clean_env = ["PATH=/usr/bin:/bin", "PLIMO_SCRAMBLE_KEY=" + env["PLIMO_SCRAMBLE_KEY"]]
            self.process = subprocess.Popen(["runuser", "-u", "plimo-server", "--", "env", "-i"]
                                            + clean_env + command, stdout=subprocess.DEVNULL,
                                            stderr=subprocess.DEVNULL)
        deadline = time.time() + 60
        while time.time() < deadline:
            try:
                return fetch(f"http://127.0.0.1:{port}/version.asp", timeout=5)
            except OSError:
                time.sleep(0.5)
        self.fail("the service did not answer")

    def stop_service(self):
        if os.path.isdir("/run/systemd/system"):
            run("systemctl", "stop", "plimo-server")
        elif self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=30)

    def test_installed_serving_registering_downloads_and_purged(self):
        installed = apt("install", "./" + SERVER_DEB)
        self.assertEqual(installed.returncode, 0, installed.stdout + installed.stderr)
        self.addCleanup(apt, "purge", "plimo-server")
        self.assertEqual(run("lintian", "--fail-on", "error,warning",
                             os.path.join(DIST, SERVER_DEB), check=False).returncode, 0)

        account = pwd.getpwnam("plimo-server")
        self.assertLess(account.pw_uid, 1000)
        self.assertEqual(account.pw_shell, "/usr/sbin/nologin")
        state = os.stat(self.state)
        self.assertEqual((stat.S_IMODE(state.st_mode), state.st_uid), (0o700, account.pw_uid))
        settings = os.stat(self.settings)
        self.assertEqual((stat.S_IMODE(settings.st_mode), settings.st_uid, settings.st_gid),
                         (0o640, 0, account.pw_gid))
        self.assertTrue(os.path.exists("/etc/systemd/system/multi-user.target.wants/plimo-server.service"))
        self.assertTrue(os.path.exists("/lib/systemd/system/plimo-verifier@.service"))

        # What an operator does: the release's records and files in place, a port of their own.
        operator_files = []
        for name in os.listdir(DIST):
            if os.path.isfile(os.path.join(DIST, name, "accepted_build.json")):
                shutil.copytree(os.path.join(DIST, name), os.path.join("/etc/plimo-server/builds", name))
                operator_files.append(os.path.join("/etc/plimo-server/builds", name, "accepted_build.json"))
            elif os.path.isfile(os.path.join(DIST, name)):
                shutil.copy(os.path.join(DIST, name), os.path.join(self.state, "downloads"))
        port = free_port()
        with open(self.settings) as f:
            text = f.read()
        with open(self.settings, "w") as f:
            f.write(text.replace("--port 8080", f"--port {port}"))
        db = os.path.join(self.state, "scores.sqlite3")
        run("runuser", "-u", "plimo-server", "--", "/usr/lib/plimo-server/server/main.py",
            "--db", db, "--add-member", MEMBER, "-", input=PASSWORD + "\n")
        self.start_service(port)
        self.addCleanup(self.stop_service)
        base = f"http://127.0.0.1:{port}"

        with self.subTest("a registration from the release's Linux program is accepted"):
            with open(os.path.join(DIST, f"plimo-linux-{os.uname().machine}", "accepted_build.json")) as f:
                record = json.load(f)
            key = parse_key(environment_file(self.settings)["PLIMO_SCRAMBLE_KEY"])
            body = game_body(key, MEMBER, PASSWORD, 1234, (record["size"], record["crc32"]))
            reply, _ = fetch(base + "/r0005.asp", data=body)
            self.assertEqual(reply.split()[0], b"0")
            with sqlite3.connect(db) as conn:
                rows = conn.execute("SELECT score, flags, build FROM registrations").fetchall()
            self.assertEqual(rows, [(1234, 0, record["build"])])

        with self.subTest("the downloads page lists every file of SHA256SUMS"):
            page = fetch(base + "/download/")[0].decode()
            with open(os.path.join(DIST, "SHA256SUMS")) as f:
                sums = [line.split() for line in f if line.strip()]
            self.assertEqual(len(sums), 4)
            for digest, name in sums:
                size = os.path.getsize(os.path.join(DIST, name))
                self.assertRegex(page, r'(?s)href="/download/%s"[^>]*>[^<]*</a></td>\s*<td>%s</td>\s*'
                                 r'<td data-bytes="%d">.*?<code>%s</code>'
                                 % (re.escape(name), re.escape(VERSION), size, digest))
                served, headers = fetch(f"{base}/download/{name}")
                self.assertEqual(hashlib.sha256(served).hexdigest(), digest, name)
                kind = "application/zip" if name.endswith(".zip") else "application/vnd.debian.binary-package"
                self.assertEqual(headers["Content-Type"], kind)

        self.stop_service()
        files = package_files("plimo-server")
        purged = apt("purge", "plimo-server")
        self.assertEqual(purged.returncode, 0, purged.stderr)
        self.assertEqual([f for f in files if os.path.lexists(f)], [])
        for gone in (self.state, "/usr/lib/plimo-server"):
            self.assertFalse(os.path.exists(gone), gone)
        # The records the operator put in place are the operator's: dpkg keeps them, and nothing else.
        left = sorted(os.path.join(folder, f) for folder, _, files in os.walk("/etc/plimo-server")
                      for f in files)
        self.assertEqual(left, sorted(operator_files))
        shutil.rmtree("/etc/plimo-server")
        self.assertNotEqual(run("getent", "passwd", "plimo-server", check=False).returncode, 0)
        self.assertNotEqual(run("getent", "group", "plimo-server", check=False).returncode, 0)


class WindowsDownloadTest(unittest.TestCase):

    def test_the_zip_holds_the_program_readme_and_licence_and_registers_as_accepted(self):
        folder = tempfile.mkdtemp(prefix="plimo-zip-")
        with zipfile.ZipFile(os.path.join(DIST, ZIP)) as archive:
            top = f"plimo-{VERSION}-win32/"
            self.assertEqual(archive.namelist(), [top + n for n in ("plimo.exe", "README.txt", "LICENSE.txt")])
            archive.extractall(folder)
        readme = read_text(os.path.join(folder, top, "README.txt"), newline="")
        self.assertIn(f"Plimo Adventures {VERSION} for Windows\r\n", readme)
        for topic in ("How to play", "How to register a score", "Where your settings live"):
            self.assertIn(topic, readme)
        exe = os.path.join(folder, top, "plimo.exe")
        source_date = run(os.path.join(REPO, "scripts", "source-date.sh")).stdout.strip()
        run("/usr/bin/python3", os.path.join(REPO, "scripts", "pe_stamp.py"), "--expect", source_date, exe)

        case = run_existing_case(
            "tests/e2e", "test_online.RegistrationTest.test_registering_a_finished_game_through_every_answer",
            program_env(PLIMO_GAME_EXE=exe))
        self.assertEqual(case.returncode, 0, case.stderr[-3000:])
        self.assertNotIn("skipped", case.stderr)


if __name__ == "__main__":
    unittest.main()
