"""The replay runner's fence, with the real server and verifier processes: a stand-in runner that
tries to see and read the database, write outside its folder, reach the server and see the
server's files manages none of it inside the fence (and all of it without, the control), while
its verdict is still written; a fenced runner that crashes or spins is ended whole and judged as
before; a verifier without bubblewrap refuses to start unless told --runner-unfenced (the
control's verifier is told so, where there is no bubblewrap)."""

import os
import shutil
import subprocess
from pathlib import Path

import pytest

from conftest import REPO_ROOT, SERVER_SH, LiveServer, query
from replay_tools import VerifierProcess, write_stand_in
from test_verifier import register, settled

# With bash's builtins alone, as nothing else is inside the fence. An empty replay is the
# verifier's check at its start; otherwise it names in its verdict's digest everything it
# managed, and says "verified" only when that is nothing.
PROBE = r"""#!/bin/bash
claimed=$4
read -r -n 5 word
say() {
  printf '{"verified": %s, "reason": "%s", "score": %s, "claimed": %s, "frames": 1, "digest": "%s", "runner_build": "probe"}\n' "$@"
}
case $word in
  "") say false "unreadable replay" null "$claimed" ""; exit 1 ;;
  CRASH) kill -SEGV $$ ;;
  SPIN_) while :; do :; done ;;
esac
got=""
[ -e '@DB@' ] && got+="saw-database,"
{ : < '@DB@'; } 2>/dev/null && got+="read-database,"
{ : > '@OUTSIDE@'; } 2>/dev/null && got+="wrote-outside,"
{ exec 3<>/dev/tcp/127.0.0.1/@PORT@; } 2>/dev/null && got+="reached-server,"
[ -e '@SERVER_FILE@' ] && got+="saw-server-files,"
[ -e /root ] && got+="saw-home,"
if [ -z "$got" ]; then
  say true verified "$claimed" "$claimed" "uid $EUID pid $$"
  exit 0
fi
say false "different score" 0 "$claimed" "$got"
exit 1
"""


@pytest.fixture(scope="module")
def server(tmp_path_factory, program, new_database, database_kind):
    workers = 2 if database_kind == "postgresql" else None
    s = LiveServer(tmp_path_factory.mktemp("fenced"), program[0], new_database("fenced"), workers)
    yield s
    assert s.stop() == 0


def probe_processes(probe: Path) -> list:
    found = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/cmdline", "rb") as f:
                if str(probe).encode() in f.read():
                    found.append(entry)
        except OSError:
            continue
    return found


def test_fenced_runner_reaches_nothing_and_its_verdicts_are_written(server, program, open_folder,
                                                                    cluster, tmp_path):
    outside = open_folder / "anyone-may-write"
    outside.mkdir(mode=0o777)
    outside.chmod(0o777)
    database_file = server.db if cluster is None else cluster.data / "PG_VERSION"
    probe = write_stand_in(open_folder, PROBE, DB=database_file, OUTSIDE=outside / "escaped",
                           PORT=server.port, SERVER_FILE=REPO_ROOT / "server" / "main.py")
    cases = {"PROBE": ("verified", None), "CRASH": ("rejected", "runner failed"),
             "SPIN_": ("rejected", "over the limits")}
    rids = {word: register(server, program, 100, word.encode() + os.urandom(32)) for word in cases}

    fenced = VerifierProcess(tmp_path, server.db, probe, "--runner-timeout", "0.5")
    try:
        result = settled(server, set(rids.values()))
    finally:
        assert fenced.stop() == 0
    assert {word: result[rid] for word, rid in rids.items()} == cases
    log = fenced.log_text()
    assert "digest uid 65534 pid 2," in log  # nobody, in a PID namespace of its own
    for failure in ("killed by SIGSEGV", "no answer within 0.5 s, killed"):
        assert failure in log
    assert "fenced by" in "\n".join(fenced.startup)
    assert not (outside / "escaped").exists()
    # Killed at the deadline, the spinning runner's whole namespace went with it.
    assert probe_processes(probe) == []
    assert query(server.db, "SELECT verifier_build FROM registrations WHERE id = :r",
                 r=rids["PROBE"]) == [("probe",)]

    # The control: the same probe without its fence gets everywhere it tried. Told so, a verifier
    # runs it even where there is no bubblewrap.
    control = register(server, program, 100, b"PROBE" + os.urandom(32))
    unfenced = VerifierProcess(tmp_path, server.db, probe, "--runner-unfenced",
                               env=without_bubblewrap(open_folder))
    try:
        assert settled(server, {control})[control] == ("rejected", "different score")
    finally:
        assert unfenced.stop() == 0
    assert "runs unfenced" in unfenced.log_text()
    assert ("digest saw-database,read-database,wrote-outside,reached-server,saw-server-files,"
            "saw-home,") in unfenced.log_text()


def without_bubblewrap(folder: Path) -> dict:
    """An environment whose PATH has what scripts/server.sh needs to start, and no bwrap."""
    tools = folder / "bin"
    tools.mkdir(exist_ok=True)
    for tool in ("bash", "dirname"):
        if not (tools / tool).exists():
            (tools / tool).symlink_to(shutil.which(tool))
    return dict(os.environ, PATH=str(tools))


def test_verifier_without_bubblewrap_refuses_to_start(server, open_folder):
    probe = write_stand_in(open_folder, PROBE, DB="-", OUTSIDE="-", PORT=1, SERVER_FILE="-")
    refused = subprocess.run([str(SERVER_SH), "--verifier", "--db", str(server.db), "--runner",
                              str(probe)], capture_output=True, text=True,
                             env=without_bubblewrap(open_folder), timeout=60)
    assert refused.returncode == 1
    assert "bubblewrap (bwrap) is not installed" in refused.stderr
    assert "unless told --runner-unfenced" in refused.stderr
