"""The replay field (fr) of a registration, through Flask's test client and the real server: a
replay is kept and queued, its score "pending"; none leaves it "unverified"; one that cannot be
a replay marks the score "rejected" with the reason and never fails the registration. The kept
replay is served at /replay/<registration id>."""

import hashlib
import os

import pytest

from conftest import TEST_KEY, add_member, query, unique_name
from game_client import base64url, body, game_fields
from plimo_server.form import MAX_REPLAY

PATH = "/r0005.asp"
REPLAY = os.urandom(1000)  # 1000 bytes: base64 needs padding, so padded forms differ
LARGEST = os.urandom(MAX_REPLAY)

# fr as sent -> (mark, reason, replay kept); None leaves the field out.
CASES = {
    "none": (None, "unverified", None, None),
    "game's form": (base64url(REPLAY), "pending", None, REPLAY),
    "padded": (base64url(REPLAY) + "==", "pending", None, REPLAY),
    "padding percent-escaped": (base64url(REPLAY) + "%3D%3D", "pending", None, REPLAY),
    "largest": (base64url(LARGEST), "pending", None, LARGEST),
    "one byte too large": (base64url(LARGEST + b"x"), "rejected", "over the limits", None),
    "standard alphabet": ("+/+/" + base64url(REPLAY)[4:], "rejected", "unreadable replay", None),
    "not base64": ("<replay>", "rejected", "unreadable replay", None),
    "impossible length": (base64url(REPLAY) + "AAA", "rejected", "unreadable replay", None),
    "empty": ("", "rejected", "unreadable replay", None),
}


def registration_with(target, program, fr, score=4242):
    user = unique_name("fr")
    add_member(target.db, user, "pw")
    fields = game_fields(TEST_KEY, user, "pw", score, program[1])
    if fr is not None:
        fields["fr"] = fr
    reply = target.post(PATH, body(fields))
    rows = query(target.db, "SELECT r.id, r.verification, r.verification_reason FROM registrations r"
                            " JOIN members m ON m.id = r.member_id WHERE m.user_name = :u", u=user)
    return reply, rows


@pytest.mark.parametrize("case", CASES)
def test_replay_field_marks_the_registration(target, program, case):
    fr, mark, reason, kept = CASES[case]
    reply, rows = registration_with(target, program, fr)

    assert (reply.status, reply.text) == (200, f"0\r\n{target.version}\r\n")
    ((rid, stored_mark, stored_reason),) = rows
    assert (stored_mark, stored_reason) == (mark, reason)
    kept_rows = query(target.db, "SELECT data FROM replays WHERE registration_id = :r", r=rid)
    assert [bytes(data) for (data,) in kept_rows] == ([kept] if kept is not None else [])
    queued = query(target.db, "SELECT count(*) FROM verification_queue WHERE registration_id = :r",
                   r=rid)
    assert queued == [(1 if mark == "pending" else 0,)]


def test_kept_replay_is_served_by_registration_id(live_server, program):
    _, ((rid, _, _),) = registration_with(live_server, program, base64url(REPLAY))
    _, ((without, _, _),) = registration_with(live_server, program, None)

    r = live_server.get(f"/replay/{rid}")
    assert (r.status, r.headers["Content-Type"], r.data) == (200, "application/octet-stream", REPLAY)
    etag = r.headers["ETag"]
    assert etag == f'"{hashlib.sha256(REPLAY).hexdigest()}"'
    assert r.headers["Cache-Control"] == "no-cache"
    assert r.headers["X-Content-Type-Options"] == "nosniff"
    again = live_server.request("GET", f"/replay/{rid}", headers={"If-None-Match": etag})
    assert again.status == 304

    for missing in (without, rid + 1000, 2**63, 2**80):
        assert live_server.get(f"/replay/{missing}").status == 404
