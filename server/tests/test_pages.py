"""The web pages: member login from the game's address, standings, send-the-game, the simple
pages, and what the access log keeps of a query."""

import logging
from urllib.parse import quote

import pytest

from conftest import TEST_KEY, AppTarget, add_member, query, table_counts, unique_name
from game_client import game_body


def member_address(user: str, password: str, encoding="utf-8") -> str:
    """The member page address as the game builds it: typed values percent-encoded."""
    def enc(text):
        return quote(text.encode(encoding), safe="-._~")
    return ("/user/default.asp?computerid=6B29FC40-CA47-1067-B31D-00DD010662DA&gameid=25"
            f"&loginname={enc(user)}&loginpassword={enc(password)}&showable=1")


def register(target, user, password, score, program, **kw):
    reply = target.post("/r0005.asp", game_body(TEST_KEY, user, password, score, program, **kw))
    assert reply.text.startswith("0\r\n")


def test_login_moves_the_password_out_of_the_address(app_target, program):
    user, password = unique_name(), "p&ss word%"
    add_member(app_target.db, user, password)
    register(app_target, user, password, 4321, program[1])

    r = app_target.client.get(member_address(user, password))
    assert r.status_code == 303
    assert r.headers["Location"] in ("/user/default.asp", "http://localhost/user/default.asp")
    cookie = r.headers["Set-Cookie"]
    assert "HttpOnly" in cookie and "SameSite=Lax" in cookie

    page = app_target.client.get("/user/default.asp").get_data(as_text=True)
    assert f"Your scores, {user}" in page and "4321" in page
    assert "p&amp;ss" not in page and "word%" not in page


@pytest.mark.parametrize("case", ["wrong password", "stranger", "no password"])
def test_failed_login_leaves_no_member_session(app_target, case):
    user, password = unique_name(), "right-one"
    add_member(app_target.db, user, password)
    address = {"wrong password": member_address(user, "wrong-one"),
               "stranger": member_address(unique_name(), password),
               "no password": member_address(user, "")}[case]

    r = app_target.client.get(address)
    assert r.status_code == 303 and "loginpassword" not in r.headers["Location"]
    page = app_target.client.get("/user/default.asp").get_data(as_text=True)
    assert "not accepted" in page and "Your scores" not in page


def test_login_replaces_an_earlier_session(app_target):
    first, second = unique_name(), unique_name()
    add_member(app_target.db, first, "one")
    add_member(app_target.db, second, "two")
    app_target.client.get(member_address(first, "one"))
    app_target.client.get(member_address(second, "wrong"))
    page = app_target.client.get("/user/default.asp").get_data(as_text=True)
    assert first not in page and "not accepted" in page


def test_name_in_the_windows_code_page_logs_in(app_target):
    user = "j\u00f6rg@example.com"  # added as UTF-8 on the server, typed as Windows-1252 in the game
    add_member(app_target.db, user, "pw")
    app_target.client.get(member_address(user, "pw", encoding="cp1252"))
    assert "Your scores, j\u00f6rg" in app_target.client.get("/user/default.asp").get_data(as_text=True)


def test_session_survives_a_restart(new_database, program):
    where = new_database()
    first = AppTarget(where, program[0])
    user = unique_name()
    add_member(first.db, user, "pw")
    cookie = first.client.get(member_address(user, "pw")).headers["Set-Cookie"].split(";")[0]

    again = AppTarget(where, program[0])  # same database, new process state
    again.client.set_cookie("localhost", *cookie.split("=", 1))
    page = again.client.get("/user/default.asp").get_data(as_text=True)
    first.close()
    again.close()
    assert f"Your scores, {user}" in page


def test_top_twenty_best_counted_score_per_member(app_target, program):
    names = [f"rank{i:02}@example.com" for i in range(22)]
    for i, name in enumerate(names):
        add_member(app_target.db, name, "pw")
        register(app_target, name, "pw", 1000 + 10 * i, program[1])
    # Better scores that must not count, and a second, lower score of the leader.
    register(app_target, names[0], "pw", 900_000, program[1], tampered=True)
    register(app_target, names[1], "pw", 800_000, (1, 2))
    register(app_target, names[21], "pw", 5, program[1], total_play_time=1)
    script_name = '<script>alert("x")</script>@example.com'
    add_member(app_target.db, script_name, "pw")
    register(app_target, script_name, "pw", 1105, program[1])

    page = app_target.get("/user/default.asp").text
    table = page.split("<h2>Top 20</h2>", 1)[1]
    shown = [line.split("<td>")[1].split("</td>")[0]
             for line in table.splitlines() if line.startswith("<tr><td class=\"number\">")]
    assert shown == ([f"rank{i:02}" for i in range(21, 10, -1)]
                     + ["&lt;script&gt;alert(&#34;x&#34;)&lt;/script&gt;"]
                     + [f"rank{i:02}" for i in range(10, 2, -1)])
    assert "<script>" not in page and "@example.com" not in table


def test_own_scores_escaped_and_marked_when_not_counted(app_target, program):
    user = "<b>me</b>@example.com"
    add_member(app_target.db, user, "pw")
    register(app_target, user, "pw", 77, program[1], tampered=True)
    app_target.client.get(member_address(user, "pw"))
    page = app_target.client.get("/user/default.asp").get_data(as_text=True)
    assert "&lt;b&gt;me&lt;/b&gt;" in page and "<b>" not in page
    assert "not counted: the game reported a changed score" in page


def test_send_game_says_nothing_is_sent_and_keeps_nothing(target):
    to = "<i>friend</i>&co@example.com"
    before = table_counts(target.db)
    r = target.get("/sendgamefromgame.asp?computerid=6B29FC40-CA47-1067-B31D-00DD010662DA"
                   f"&gameid=25&from=me%40example.com&to={quote(to, safe='')}")
    assert r.status == 200
    assert ("nothing has been sent to <strong>&lt;i&gt;friend&lt;/i&gt;&amp;co@example.com"
            "</strong>") in r.text
    assert "will be sent" not in r.text
    assert {k: v for k, v in table_counts(target.db).items() if k != "send_game_counts"} == {
        k: v for k, v in before.items() if k != "send_game_counts"}


@pytest.mark.parametrize("path, status, text", [
    ("/version.asp?gameid=2", 200, "Version 2 of Plimo Adventures is out"),
    ("/version.asp?gameid=%3Cscript%3E", 200, "Version &lt;script&gt; of"),
    ("/dll/", 200, "WinInet"),
    ("/redirect.asp?gameid=25&button=new_user", 200, "Become a member"),
    ("/redirect.asp?gameid=25&button=getpassanna%40example.com", 200, "Forgotten password"),
    ("/redirect.asp?gameid=25&button=nimbari", 200, "Thank you for playing"),
    ("/redirect.asp?gameid=25&button=other", 404, "no page for this button"),
    ("/sendgamefromgame.asp?computerid=x&gameid=25&from=a&to=", 400, "not sent"),
    ("/nothing-here", 404, "no page at this address"),
    ("/user/other.asp", 404, "no page at this address"),
    ("/r0005.asp", 405, "does not answer"),
])
def test_simple_pages(target, path, status, text):
    r = target.get(path)
    assert (r.status, r.headers["Content-Type"]) == (status, "text/html; charset=utf-8")
    assert text in r.text


def test_access_log_leaves_out_the_password(app_target, caplog):
    user, password = unique_name(), "Hidden-Pass-42"
    add_member(app_target.db, user, password)
    with caplog.at_level(logging.INFO):
        app_target.client.get(member_address(user, password))
        app_target.client.get(member_address(user, password).replace("loginpassword", "LoginPassword"))
    logged = "\n".join(r.getMessage() for r in caplog.records)
    assert password not in logged and "assword" not in logged
    assert "loginname=" + quote(user, safe="") in logged and "showable=1" in logged
