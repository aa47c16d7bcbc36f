"""The score registration through Flask's test client and through the real server."""

import pytest

from conftest import TEST_KEY, add_member, query, table_counts, top_users, unique_name
from game_client import body, game_body, game_fields, int32
from plimo_server import db
from plimo_server.registration import MAX_BODY
from plimo_server.scramble import parse_key, scramble

PATH = "/r0005.asp"


@pytest.fixture
def member(target):
    user, password = unique_name(), "s3cret-pw"
    add_member(target.db, user, password)
    return user, password


def registrations_of(target, user):
    return query(target.db,
                 "SELECT r.score, r.best_game_time, r.total_play_time, r.computer_id, r.build,"
                 " r.program_size, r.system, r.flags FROM registrations r"
                 " JOIN members m ON m.id = r.member_id WHERE m.user_name = :user ORDER BY r.id", user=user)


def assert_answer(reply, code, version):
    assert reply.status == 200
    assert reply.headers["Content-Type"].startswith("text/plain")
    assert reply.text == f"{code}\r\n{version}\r\n"


def assert_refused(reply):
    # The game reads a reply without a leading number as registered; a refusal must lead with one.
    assert reply.status == 400
    assert reply.text.startswith("400\r\n")


@pytest.mark.parametrize("who, code", [("member", 0), ("stranger", 2), ("wrong password", 3)])
def test_answer_codes(target, member, program, who, code):
    user, password = member
    if who == "stranger":
        user = unique_name("stranger")
    elif who == "wrong password":
        password = "not-the-password"
    before = table_counts(target.db)

    reply = target.post(PATH, game_body(TEST_KEY, user, password, 1230, program[1]))

    assert_answer(reply, code, target.version)
    stored = table_counts(target.db)["registrations"] - before["registrations"]
    assert stored == (1 if code == 0 else 0)


def test_registration_stores_what_the_game_sent(target, member, program):
    user, password = member
    reply = target.post(PATH, game_body(TEST_KEY, user, password, 4560, program[1],
                                        best_game_time=95_000, total_play_time=7_200_000))
    assert_answer(reply, 0, target.version)
    assert registrations_of(target, user) == [
        (4560, 95_000, 7_200_000, "6B29FC40-CA47-1067-B31D-00DD010662DA", "win32",
         program[1][0], "CPU INTEL PENTIUM Ver 6.1 Build 7601", 0)]


@pytest.mark.parametrize("case, flags", [("tampered", db.FLAG_TAMPERED),
                                         ("unknown build", db.FLAG_UNKNOWN_BUILD)])
def test_suspicious_registrations_are_kept_out_of_the_standings(target, member, program, case, flags):
    user, password = member
    prog = program[1] if case == "tampered" else (program[1][0] + 1, program[1][1])
    reply = target.post(PATH, game_body(TEST_KEY, user, password, 2_000_000_000, prog,
                                        tampered=case == "tampered"))

    assert_answer(reply, 0, target.version)
    (row,) = registrations_of(target, user)
    assert row[-1] == flags
    assert row[0] == (-2_000_000_000 if case == "tampered" else 2_000_000_000)
    assert row[4] == (None if case == "unknown build" else "win32")
    assert user not in top_users(target.db)


def test_replayed_request_is_answered_again_but_stored_once(target, member, program):
    user, password = member
    request = game_body(TEST_KEY, user, password, 700, program[1])
    for _ in range(3):
        assert_answer(target.post(PATH, request), 0, target.version)
    assert len(registrations_of(target, user)) == 1
    # The same score from a later game (more total play time) is a new registration.
    later = game_body(TEST_KEY, user, password, 700, program[1], total_play_time=3_700_000)
    assert_answer(target.post(PATH, later), 0, target.version)
    assert len(registrations_of(target, user)) == 2


def test_score_plus_size_wraps_like_the_game(target, member, program):
    user, password = member
    score = 2**31 - 10  # score + program size overflows 32 bits in the game's fb
    assert int32(score + program[1][0]) < 0
    assert_answer(target.post(PATH, game_body(TEST_KEY, user, password, score, program[1])),
                  0, target.version)


def _malformed_bodies(user, password, program):
    def fields(**kw):
        return game_fields(TEST_KEY, user, password, 1000, program, **kw)

    def changed(**values):
        f = fields()
        f.update(values)
        return body(f)

    def without(name):
        f = fields()
        del f[name]
        return body(f)

    def scrambled(text):
        return scramble(text.encode(), TEST_KEY)

    cases = {f"missing {name}": without(name) for name in fields()}
    cases.update({
        "empty body": b"",
        "odd hex": changed(f4=fields()["f4"] + "A"),
        "non-hex": changed(f1="ZZ" + fields()["f1"][2:]),
        "percent escape": changed(f7="%41"),
        "not ASCII": body(fields()) + "&x=\u00e9".encode("utf-8"),
        "field twice": body(fields()) + b"&f4=" + fields()["f4"].encode(),
        "field without =": body(fields()) + b"&f4",
        "other game": changed(f2="26"),
        "game number scrambled": changed(f2=scrambled("25")),
        "score not a number": changed(f4=scrambled("12a"), fa=scrambled("12a" + user)),
        "score beyond 32 bits": changed(f4=scrambled("2147483648"), fa=scrambled("2147483648" + user)),
        "size beyond 32 bits": changed(f9=scrambled("4294967296")),
        "empty user name": changed(f1="", fa=scrambled("1000")),
        "user name over 64 bytes": changed(f1=scrambled("u" * 65), fa=scrambled("1000" + "u" * 65)),
        "password over 16 bytes": changed(f3=scrambled("p" * 17)),
        "empty password": changed(f3=""),
        "not a computer identity": changed(fc=scrambled("6B29FC40CA471067B31D00DD010662DA")),
        "fa of another score": changed(fa=scrambled("1001" + user)),
        "fa of another user": changed(fa=scrambled("1000x" + user)),
        "fb of another size": changed(fb=scrambled(str(1000 + program[0] + 1))),
        "wrong key": game_body(parse_key("00112233445566FF"), user, password, 1000, program),
    })
    return cases


MALFORMED = list(_malformed_bodies("x@example.com", "pw", (1, 1)))


@pytest.mark.parametrize("case", MALFORMED)
def test_malformed_request_is_refused_without_change(target, member, program, case):
    user, password = member
    data = _malformed_bodies(user, password, program[1])[case]
    before = table_counts(target.db)
    assert_refused(target.post(PATH, data))
    assert table_counts(target.db) == before


@pytest.mark.parametrize("size, accepted", [(MAX_BODY, True), (MAX_BODY + 1, False),
                                            (1_000_000, False)])
def test_body_size_limit(target, member, program, size, accepted):
    user, password = member
    data = game_body(TEST_KEY, user, password, 321, program[1])
    data += b"&pad=" + b"0" * (size - len(data) - 5)
    assert len(data) == size
    reply = target.post(PATH, data)
    if accepted:
        assert_answer(reply, 0, target.version)
    else:
        assert_refused(reply)
    assert len(registrations_of(target, user)) == (1 if accepted else 0)


INJECTIONS = [
    "' OR '1'='1",
    "x'); DROP TABLE members;--",
    '"; DELETE FROM registrations; --',
    "<script>alert(1)</script>",
    '"><img src=x onerror=alert(1)>',
]


@pytest.mark.parametrize("field", ["f1", "f3", "f7", "fg", "fh", "fi"])
@pytest.mark.parametrize("payload", INJECTIONS)
def test_injection_in_text_fields_is_only_data(target, program, field, payload):
    user = payload + unique_name("@") if field == "f1" else unique_name()
    password = payload[:16] if field == "f3" else "pw"
    add_member(target.db, user, password)
    fields = game_fields(TEST_KEY, user, password, 999, program[1])
    if field in ("f7", "fg", "fh", "fi"):
        fields[field] = scramble(payload.encode(), TEST_KEY)
    before = table_counts(target.db)

    assert_answer(target.post(PATH, body(fields)), 0, target.version)

    after = table_counts(target.db)
    assert after == dict(before, registrations=before["registrations"] + 1)
    (row,) = registrations_of(target, user)
    if field == "f7":
        assert row[6] == payload


def test_injected_password_does_not_log_a_member_in(target, member, program):
    user, _ = member
    for attempt in ("' OR '1'='1", "' OR 1=1 --"):
        reply = target.post(PATH, game_body(TEST_KEY, user, attempt, 5, program[1]))
        assert_answer(reply, 3, target.version)
    assert registrations_of(target, user) == []
