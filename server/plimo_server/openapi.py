"""The OpenAPI 3.1 document of the read API, served at /api/v1/openapi.json. It lists exactly
the routes api.py serves (the tests compare the two)."""

from .builds import PROGRAMS
from .periods import PERIODS
from .replay_header import TEAMS

NULLABLE_TEXT = {"type": ["string", "null"]}
NULLABLE_URL = {"type": ["string", "null"], "format": "uri-reference"}

REGISTRATION = {
    "type": "object",
    "properties": {
        "id": {"type": "integer"},
        "member": {"type": "string", "description": "the member's public name"},
        "member_url": {"type": "string", "format": "uri-reference"},
        "score": {"type": "integer"},
        "game_time_ms": {"type": "integer"},
        "received_at": {"type": "string", "format": "date-time"},
        "verification": {"enum": ["unverified", "pending", "verified", "rejected"]},
        "verified_at": NULLABLE_TEXT,
        "team": {"enum": list(TEAMS) + [None]},
        "program": {"enum": list(PROGRAMS) + [None]},
        "replay_url": NULLABLE_URL,
        "watch_url": NULLABLE_URL,
    },
}
PLACE = {"type": ["object", "null"], "properties": {
    "place": {"type": "integer"}, "score": {"type": "integer"},
    "registration": {"type": "integer"}, "verified": {"type": "boolean"}}}


def _query(name, values, description):
    return {"name": name, "in": "query", "required": False, "description": description,
            "schema": {"enum": list(values)}}


def _ok(description, schema):
    return {"description": description, "content": {"application/json": {"schema": schema}}}


ERROR = {"content": {"application/json": {"schema": {
    "type": "object", "properties": {"error": {"type": "string"}}}}}}
LIMITED = {"429": dict(ERROR, description="Too many requests from this address: see "
                                          "Retry-After")}


def _get(summary, responses, parameters=()):
    return {"get": {"summary": summary, "parameters": list(parameters),
                    "responses": {**responses, **LIMITED}}}


def document() -> dict:
    name = {"name": "name", "in": "path", "required": True, "schema": {"type": "string"},
            "description": "the member's public name, as the standings show it"}
    return {
        "openapi": "3.1.0",
        "info": {"title": "Plimo Adventures competition: read API", "version": "1",
                 "description": "The standings, members, records and registrations of the "
                                "competition. Times are UTC (ISO 8601)."},
        "servers": [{"url": "/api/v1"}],
        "paths": {
            "/standings": _get(
                "Each member's best counted score in a selection, 50 places a page",
                {"200": _ok("A page of the standings", {"type": "object", "properties": {
                    "period": {"enum": list(PERIODS)}, "team": NULLABLE_TEXT,
                    "program": NULLABLE_TEXT, "proof": {"enum": ["all", "verified"]},
                    "page": {"type": "integer"}, "pages": {"type": "integer"},
                    "total": {"type": "integer"},
                    "rows": {"type": "array", "items": {"allOf": [
                        REGISTRATION, {"properties": {"place": {"type": "integer"}}}]}},
                    "next": NULLABLE_URL}}),
                 "400": dict(ERROR, description="A filter that is not one of its values")},
                [_query("period", PERIODS, "today, this ISO week, this month (UTC) or all time "
                                           "(default)"),
                 _query("team", TEAMS, "the audience chosen on the title (default: every team)"),
                 _query("program", PROGRAMS, "the kind of program (default: every program)"),
                 _query("proof", ("verified", "all"), "verified scores only, or all with the "
                                                       "verified ones first (default)"),
                 {"name": "page", "in": "query", "required": False,
                  "schema": {"type": "integer", "minimum": 1}}]),
            "/members/{name}": _get(
                "A member's public record",
                {"200": _ok("The member", {"type": "object", "properties": {
                    "name": {"type": "string"}, "games": {"type": "integer"},
                    "game_time_ms": {"type": "integer"},
                    "places": {"type": "object", "properties": {p: PLACE for p in PERIODS}},
                    "personal_bests": {"type": "array", "items": {"type": "object"}}}}),
                 "404": dict(ERROR, description="No member has this name")},
                [name]),
            "/records": _get(
                "Every all-time record, overall and per team, in the order they were set",
                {"200": _ok("The records", {"type": "object", "properties": {
                    t: {"type": "array", "items": REGISTRATION} for t in ("all",) + TEAMS}})}),
            "/registrations/{id}": _get(
                "A registration's public fields",
                {"200": _ok("The registration", {"allOf": [REGISTRATION, {"properties": {
                    "counted": {"type": "boolean"}}}]}),
                 "404": dict(ERROR, description="No registration has this id")},
                [{"name": "id", "in": "path", "required": True,
                  "schema": {"type": "integer", "minimum": 1}}]),
            "/openapi.json": _get("This document", {"200": _ok("OpenAPI 3.1", {
                "type": "object"})}),
        },
    }
