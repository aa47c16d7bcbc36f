"""Re-verification after the verifiers changed, with the real server, verifier processes and
server.sh --reverify: each verdict is stamped with the build of the runner that made it; the
switch queues again only the verdicts of other builds; a verdict that changes is written (and
logged in the audit log, old and new), one that stays keeps its time, and a runner that cannot
play a replay's build leaves its verdict as it was."""

import subprocess

import pytest

from conftest import SERVER_SH, LiveServer, query
from replay_tools import VerifierProcess, wait_until, write_stand_in
from test_verifier import register, settled

# A runner of build @BUILD@ (fenced: bash's builtins alone). The new build finds that the game
# of a CHEAT replay scored otherwise, and cannot play an OLDBD replay's build.
RUNNER = r"""#!/bin/bash
claimed=$4
read -r -n 5 word
say() {
  printf '{"verified": %s, "reason": "%s", "score": %s, "claimed": %s, "frames": 1, "digest": "0", "runner_build": "@BUILD@"}\n' "$@"
}
case @BUILD@:$word in
  *:) say false "unreadable replay" null "$claimed"; exit 1 ;;
  new:CHEAT) say false "different score" 1 "$claimed"; exit 1 ;;
  new:OLDBD) say false "unknown build" null "$claimed"; exit 1 ;;
esac
say true verified "$claimed" "$claimed"
"""


@pytest.fixture(scope="module")
def server(tmp_path_factory, program, new_database):
    s = LiveServer(tmp_path_factory.mktemp("reverified"), program[0], new_database("reverified"))
    yield s
    assert s.stop() == 0


def stamps(server, rids) -> dict:
    rows = query(server.db, "SELECT id, verification, verification_reason, verifier_build, "
                            "verified_at FROM registrations")
    return {rid: row for rid, *row in rows if rid in rids}


def test_only_older_verdicts_are_queued_again_and_a_changed_one_is_logged(server, program,
                                                                         open_folder, tmp_path):
    old = write_stand_in(open_folder, RUNNER.replace("@BUILD@", "old"))
    new = old.with_name("new-runner.sh")
    new.write_text(RUNNER.replace("@BUILD@", "new"))
    new.chmod(0o755)
    words = ("HONST", "CHEAT", "OLDBD")
    rids = {w: register(server, program, 100, w.encode() + b"-replay") for w in words}
    verifier = VerifierProcess(tmp_path, server.db, old)
    settled(server, set(rids.values()))
    assert verifier.stop() == 0
    rids["LATER"] = register(server, program, 100, b"LATER-replay")
    verifier = VerifierProcess(tmp_path, server.db, new)
    try:
        settled(server, {rids["LATER"]})
        before = stamps(server, set(rids.values()))
        assert {w: before[r][:3] for w, r in rids.items()} == {
            "HONST": ["verified", None, "old"], "CHEAT": ["verified", None, "old"],
            "OLDBD": ["verified", None, "old"], "LATER": ["verified", None, "new"]}

        queued = subprocess.run([str(SERVER_SH), "--db", str(server.db), "--reverify",
                                 "--runner", str(new)], capture_output=True, text=True,
                                timeout=60)
        assert queued.returncode == 0, queued.stderr
        assert "queued 3 verdicts made by other builds than new" in queued.stdout
        wait_until(lambda: query(server.db, "SELECT count(*) FROM verification_queue") == [(0,)],
                   60, "the re-verification")
        after = stamps(server, set(rids.values()))
    finally:
        assert verifier.stop() == 0

    assert {w: after[r][:3] for w, r in rids.items()} == {
        "HONST": ["verified", None, "new"], "CHEAT": ["rejected", "different score", "new"],
        "OLDBD": ["verified", None, "old"], "LATER": ["verified", None, "new"]}
    # An unchanged verdict keeps its time; the changed one has the new verdict's.
    assert after[rids["HONST"]][3] == before[rids["HONST"]][3]
    rows = query(server.db, "SELECT act, subject, old, new, reason FROM audit_log ORDER BY id")
    assert [r[:4] for r in rows] == [
        ("reverify", "3 verdicts", "made by old", "queued for build new"),
        ("verdict", f"registration {rids['CHEAT']} of {member_of(server, rids['CHEAT'])}",
         "verified", "rejected: different score")]
    assert rows[1][4] == "verified again by build new (before: old)"
    assert "cannot play this replay's build; it stays verified" in verifier.log_text()


def member_of(server, rid) -> str:
    return query(server.db, "SELECT m.user_name FROM registrations r JOIN members m ON "
                            "m.id = r.member_id WHERE r.id = :r", r=rid)[0][0]
