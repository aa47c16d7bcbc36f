"""Scores proven by replay, end to end: registrations with replays sent to the real server,
verifier processes started by scripts/server.sh playing them with the real runner (or a stand-in
that crashes, hangs, spins or talks nonsense on cue), and the marks, reasons and pages that
result. The cases with the real runner skip, loudly, while the build's runner has no --verify."""

import os
import re
import signal
import time

import pytest

from conftest import TEST_KEY, LiveServer, add_member, query, unique_name
from game_client import base64url, body, game_fields
from replay_tools import (MAX_FRAMES, VerifierProcess, announcing_frames, find_runner,
                          group_gone, of_another_build, one_frame_short, record, runs_of,
                          wait_until, write_stand_in)

REGISTERED = re.compile(r"0\r\n\d+\r\n")


@pytest.fixture(scope="module")
def server(tmp_path_factory, program, new_database, database_kind):
    """A server of its own, so its queue holds only this module's replays."""
    workers = 2 if database_kind == "postgresql" else None
    s = LiveServer(tmp_path_factory.mktemp("verified"), program[0], new_database("verified"),
                   workers)
    yield s
    assert s.stop() == 0


@pytest.fixture(scope="module")
def real_runner(tmp_path_factory):
    runner, options = find_runner()
    if runner is None:
        pytest.skip(f"!!! REAL-RUNNER VERIFICATION NOT TESTED: {options} !!!")
    folder = tmp_path_factory.mktemp("replays")
    return runner, options, {seed: record(runner, folder, seed) for seed in (1, 2)}


def register(server, program, score, replay=None, fr=None, user=None):
    """Registers as the game does, from a member of its own unless user is given; returns the
    registration's id."""
    if user is None:
        user = unique_name("proof")
        add_member(server.db, user, "pw")
    fields = game_fields(TEST_KEY, user, "pw", score, program[1], replay=replay)
    if fr is not None:
        fields["fr"] = fr
    reply = server.post("/r0005.asp", body(fields))
    assert REGISTERED.fullmatch(reply.text), reply.text
    ((rid,),) = query(server.db, "SELECT max(r.id) FROM registrations r JOIN members m"
                                 " ON m.id = r.member_id WHERE m.user_name = :u", u=user)
    return rid


def marks(server, rids) -> dict:
    rows = query(server.db, "SELECT id, verification, verification_reason FROM registrations")
    return {rid: (mark, reason) for rid, mark, reason in rows if rid in rids}


def settled(server, rids, timeout=60) -> dict:
    def done():
        now = marks(server, rids)
        return now if all(m != "pending" for m, _ in now.values()) else None
    return wait_until(done, timeout, "the verifier's verdicts")


def test_real_replays_verified_or_rejected_with_their_reason(server, program, real_runner, tmp_path):
    runner, options, replays = real_runner
    (one, one_score), (two, two_score) = replays[1], replays[2]
    cases = {
        "honest": (two_score, two, "verified", None),
        "honest, short game": (one_score, one, "verified", None),
        "forged: a higher score than played": (one_score + 1000, one, "rejected", "different score"),
        "truncated": (two_score, two[:len(two) // 2], "rejected", "unreadable replay"),
        "garbage": (two_score, os.urandom(3000), "rejected", "unreadable replay"),
        "never-ending: over 3 hours of frames": (two_score, announcing_frames(two, MAX_FRAMES + 1),
                                                 "rejected", "over the limits"),
        "stops before game over": (two_score, one_frame_short(two), "rejected", "unfinished game"),
        "another build's": (two_score, of_another_build(two), "rejected", "unknown build"),
        "no replay": (99_999, None, "unverified", None),
    }
    rids = {name: register(server, program, score, replay)
            for name, (score, replay, _, _) in cases.items()}
    rids["too large to keep"] = register(server, program, 5, fr=base64url(os.urandom(256 * 1024 + 1)))
    assert marks(server, set(rids.values()))[rids["honest"]] == ("pending", None)

    verifier = VerifierProcess(tmp_path, server.db, runner, *options)
    try:
        result = settled(server, set(rids.values()))
    finally:
        assert verifier.stop() == 0
    expected = {name: (mark, reason) for name, (_, _, mark, reason) in cases.items()}
    expected["too large to keep"] = ("rejected", "over the limits")
    assert {name: result[rid] for name, rid in rids.items()} == expected

    # The best scores: verified first, then the scores still to be proven; rejected ones never.
    page = server.get("/scores/").text
    verified = [rids["honest"], rids["honest, short game"]]
    assert re.findall(r'href="/play/\?replay=(\d+)"', page) == [str(r) for r in verified]
    shown = re.findall(r'<td class="number">(-?\d+)</td><td class="number">', page)
    assert shown[:3] == [str(two_score), str(one_score), "99999"]
    assert str(one_score + 1000) not in shown
    only = server.get("/scores/?only=verified").text
    assert re.findall(r'<td class="number">(-?\d+)</td><td class="number">', only) == [
        str(two_score), str(one_score)]
    assert server.get(f"/replay/{rids['honest']}").data == two


def test_member_page_shows_each_mark(server, program, real_runner):
    runner, options, replays = real_runner
    replay, score = replays[1]
    user = unique_name("marks")
    add_member(server.db, user, "pw")
    for claimed, sent in ((score, replay), (score + 1, replay), (7, None)):
        register(server, program, claimed, sent, user=user)
    verifier = VerifierProcess(server.log_path.parent, server.db, runner, *options)
    try:
        wait_until(lambda: not query(server.db, "SELECT 1 FROM registrations r JOIN members m ON"
                                                " m.id = r.member_id WHERE m.user_name = :u AND"
                                                " r.verification = 'pending'", u=user),
                   60, "the verdicts")
    finally:
        assert verifier.stop() == 0
    login = server.get(f"/user/default.asp?loginname={user}&loginpassword=pw")
    page = server.request("GET", "/user/default.asp",
                          headers={"Cookie": login.headers["Set-Cookie"].split(";")[0]}).text
    own = page.split("<h2>Top 20</h2>")[0]
    proof = re.findall(r'<td class="(unverified|pending|verified|rejected)">([^<]*)', own)
    assert proof == [("unverified", "unverified"), ("rejected", "rejected: different score"),
                     ("verified", "verified ")]


def test_misbehaving_runner_never_stops_the_verifier(server, program, tmp_path):
    log = tmp_path / "runs.log"
    stand_in = write_stand_in(tmp_path, LOG=log)
    words = ("CRASH", "HANG_", "NOISE", "FLOOD", "LIAR_")
    rids = {w: register(server, program, 100, w.encode() + os.urandom(64)) for w in words}
    good = register(server, program, 200, b"LIMIT" + os.urandom(64))

    # Unfenced: the stand-in logs its runs and limits to the test's folder (test_fence.py has the
    # fenced runner's crash and hang).
    verifier = VerifierProcess(tmp_path, server.db, stand_in, "--runner-timeout", "1",
                               "--runner-cpu", "7", "--runner-memory", "300",
                               "--runner-unfenced")
    try:
        register(server, program, 1)  # the server answers while its verifier meets all this
        result = settled(server, set(rids.values()) | {good})
        assert verifier.alive()
    finally:
        assert verifier.stop() == 0

    assert {w: result[rid] for w, rid in rids.items()} == {
        "CRASH": ("rejected", "runner failed"),
        "HANG_": ("rejected", "over the limits"),
        "NOISE": ("rejected", "runner failed"),
        "FLOOD": ("rejected", "runner failed"),
        "LIAR_": ("rejected", "runner failed"),
    }
    assert result[good] == ("verified", None)
    runs = runs_of(log)
    assert all(sum(1 for w, _ in runs if w == word) == 3 for word in words), runs
    # It went on with the next replay while the poisoned ones waited for their next attempts.
    order = [w for w, _ in runs if w != "empty"]
    assert order.index("LIMIT") < max(i for i, w in enumerate(order) if w in words)
    # A runner's whole process group is killed, the hanging one's sleeping child included.
    assert all(group_gone(int(pid)) for _, pid in runs)
    log_text = verifier.log_text()
    for failure in ("killed by SIGSEGV", "no answer within 1 s, killed", "killed by SIGXFSZ",
                    "output is not JSON", "verdict, reason and exit code disagree"):
        assert failure in log_text
    # The limits as the runner had them (soft, hard).
    limits = {line[:26].strip(): line[26:].split()[:2]
              for line in (tmp_path / "runs.log.limits").read_text().splitlines()[1:]}
    assert limits["Max cpu time"] == ["7", "8"]
    assert limits["Max address space"] == [str(300 << 20)] * 2
    assert limits["Max file size"] == [str(64 << 10)] * 2
    assert limits["Max core file size"] == ["0", "0"]


def test_real_runner_killed_mid_way_is_run_again(server, program, real_runner, tmp_path):
    runner, options, replays = real_runner
    replay, score = replays[2]
    # The real runner, held before its first run starts so the test can kill it while it plays.
    gate = tmp_path / "held.pid"
    wrapper = write_stand_in(tmp_path, "#!/bin/sh\n"
                             "if [ -s \"$2\" ] && [ ! -e '@GATE@' ]; then\n"
                             "  echo $$ > '@GATE@'; kill -STOP $$\n"
                             "fi\n"
                             "exec '@RUNNER@' \"$@\"\n", GATE=gate, RUNNER=runner)
    rid = register(server, program, score, replay)
    # Unfenced: the wrapper holds itself at a gate in the test's folder, by its process id here.
    verifier = VerifierProcess(tmp_path, server.db, wrapper, *options, "--runner-unfenced")
    try:
        pid = int(wait_until(lambda: gate.exists() and gate.read_text().strip(), 30, "the gate"))
        wait_until(lambda: open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()[0] == "T",
                   10, "the held runner")
        os.kill(pid, signal.SIGCONT)
        # The optimised runner plays a short replay in a few tens of milliseconds: it is killed as
        # soon as it has taken the wrapper's place, long before it can give a verdict.
        deadline = time.monotonic() + 10
        while True:
            try:
                started = os.readlink(f"/proc/{pid}/exe") == str(runner.resolve())
            except FileNotFoundError:
                raise AssertionError("the runner ended before the test could kill it") from None
            if started:
                break
            assert time.monotonic() < deadline, "timed out waiting for the runner's start"
            time.sleep(0.0005)
        os.kill(pid, signal.SIGKILL)

        assert settled(server, {rid})[rid] == ("verified", None)
        assert verifier.alive()
        register(server, program, 1)
    finally:
        assert verifier.stop() == 0
    assert "attempt 1 of 3 gave no verdict: killed by SIGKILL" in verifier.log_text()


def test_stopped_or_killed_verifier_takes_its_runner_along(server, program, tmp_path):
    log = tmp_path / "runs.log"
    stand_in = write_stand_in(tmp_path, LOG=log)
    rid = register(server, program, 100, b"SLEEP" + os.urandom(16))

    def runner_started(count):
        return wait_until(lambda: [r for r in runs_of(log) if r[0] == "SLEEP"][count - 1:], 30,
                          "the runner")[0]

    # Stopped (SIGTERM): the runner is killed and the replay given back, its attempt uncounted.
    # Unfenced, since the stand-in logs its process id to the test's folder.
    stopped = VerifierProcess(tmp_path, server.db, stand_in, "--runner-timeout", "600",
                              "--runner-unfenced")
    _, pid = runner_started(1)
    assert stopped.stop() == 0
    assert group_gone(int(pid))
    assert query(server.db, "SELECT attempts, leased_by FROM verification_queue"
                            " WHERE registration_id = :r", r=rid) == [(0, None)]

    # Killed: the runner dies with it; the lease holds until it runs out.
    killed = VerifierProcess(tmp_path, server.db, stand_in, "--runner-timeout", "600",
                             "--runner-unfenced")
    _, pid = runner_started(2)
    killed.proc.kill()
    killed.stop()
    wait_until(lambda: group_gone(int(pid)), 10, "the runner's end")
    assert marks(server, {rid})[rid] == ("pending", None)


def test_server_alone_verifies_with_a_verifier_of_its_own(program, new_database, real_runner,
                                                          tmp_path):
    """scripts/server.sh without a verifier switch starts one beside itself, with the default
    runner in its fence; a real registration reaches "verified", and the verifier stops with the
    server."""
    runner, _, replays = real_runner
    if "PLIMO_TEST_RUNNER" in os.environ:
        pytest.skip("the server's own verifier takes the build's runner, not PLIMO_TEST_RUNNER")
    replay, score = replays[1]
    alone = LiveServer(tmp_path, program[0], new_database("alone"), verifiers=None)
    try:
        started = "\n".join(alone.startup)
        assert f"runner: {runner}" in started and "runner's fence: fenced by" in started
        pid = int(re.search(r"verifier 1: Verifying as \S+:(\d+)", started).group(1))
        rid = register(alone, program, score, replay)
        assert settled(alone, {rid})[rid] == ("verified", None)
    finally:
        assert alone.stop() == 0
    assert not os.path.exists(f"/proc/{pid}")
