"""The score registration the game posts: decode, log the member in, check the build, store.

Answers: "0" registered, "2" not a member, "3" wrong password, each followed by the current
version number on the second line. A request that is not well formed gets HTTP 400 with a body
that starts with 400, since the game takes a reply without a leading number for a success.

The replay the game adds (fr) decides nothing here: a registration with one is stored "pending"
for a verifier process to play it again, one without it "unverified", and one whose fr cannot be
a replay "rejected" with the reason, answered all the same as the game's protocol has it.
"""

import logging

from flask import Blueprint, Response, current_app, request

from . import db
from .metrics import REGISTRATIONS
from .request_state import builds, get_db, logins
from .form import MAX_REPLAY_FIELD, REPLAY_FIELD, FormError, decode_registration, split_body
from .passwords import check_login

PATH = "/r0005.asp"
# The game's own fields take a few KiB; the replay after them up to MAX_REPLAY_FIELD.
MAX_BODY = 64 * 1024 + len(f"&{REPLAY_FIELD}=") + MAX_REPLAY_FIELD

REGISTERED, NOT_A_MEMBER, WRONG_PASSWORD = 0, 2, 3

log = logging.getLogger("plimo_server")
bp = Blueprint("registration", __name__)


def answer(code: int) -> Response:
    version = current_app.config["PLIMO"].version
    return Response(f"{code}\r\n{version}\r\n", mimetype="text/plain")


def refusal(status: int, reason: str, headers=None) -> Response:
    return Response(f"{status}\r\n0\r\n{reason}\r\n", status=status, mimetype="text/plain",
                    headers=headers)


def wait_refusal(seconds: float) -> Response:
    # An error status, never 3: the game then keeps the score and says "Try again", even when
    # the password was right.
    return refusal(429, "too many failed logins; try again later",
                   {"Retry-After": str(max(1, round(seconds)))})


def _read_body():
    if request.content_length is not None and request.content_length > MAX_BODY:
        return None
    body = request.stream.read(MAX_BODY + 1)
    return body if len(body) <= MAX_BODY else None


@bp.post(PATH)
def register():
    body = _read_body()
    if body is None:
        log.info("registration refused: body over %d bytes", MAX_BODY)
        REGISTRATIONS.labels("malformed").inc()
        return refusal(400, "the request is too large")
    try:
        reg = decode_registration(split_body(body), current_app.config["PLIMO"].key)
    except FormError as e:
        log.info("registration refused: %s", e)
        REGISTRATIONS.labels("malformed").inc()
        return refusal(400, str(e))

    database = get_db()
    wait = logins().begin(reg.user_name, request.remote_addr)
    if wait is not None:
        log.info("registration for %r: refused, logins wait %.1f s", reg.user_name, wait)
        REGISTRATIONS.labels("too_many_logins").inc()
        return wait_refusal(wait)
    member = database.find_member(reg.user_name)
    accepted = check_login(reg.password, member)
    logins().finished(reg.user_name, request.remote_addr, accepted)
    if not accepted:
        log.info("registration for %r: %s", reg.user_name,
                 "not a member" if member is None else "wrong password")
        REGISTRATIONS.labels("not_a_member" if member is None else "wrong_password").inc()
        return answer(NOT_A_MEMBER if member is None else WRONG_PASSWORD)

    build = builds().lookup(reg.program_size, reg.program_crc32)
    flags = 0
    if reg.score < 0:
        flags |= db.FLAG_TAMPERED
    if build is None:
        flags |= db.FLAG_UNKNOWN_BUILD
    stored = database.record_registration(member.id, reg, build.name if build else None, flags,
                                          reg.digest, replay=reg.replay,
                                          rejected_reason=reg.replay_refusal)
    # A banned member is answered as anyone else: the registration is kept, hidden.
    outcome = ("repeated" if not stored else "banned" if member.banned_at else "stored")
    log.info("registration for %r: %s, score %d, build %s, flags %d, %s", member.user_name,
             {"stored": "stored", "banned": "stored hidden, the member is banned",
              "repeated": "repeated request, already stored"}[outcome], reg.score,
             build.name if build else "unknown", flags,
             f"replay of {len(reg.replay)} bytes" if reg.replay is not None
             else f"replay refused: {reg.replay_refusal}" if reg.replay_refusal else "no replay")
    REGISTRATIONS.labels(outcome).inc()
    return answer(REGISTERED)
