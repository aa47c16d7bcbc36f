"""What the site shows of a member: the part of their address before the "@", never the whole
address, made unique (without regard to case) by a number after a dot where an earlier member
has it already: "anna", "anna.2". Kept in members.public_name, the address of the member's page."""

from sqlalchemy import func, select

from .tables import members

FALLBACK = "member"


def base_of(user_name: str) -> str:
    local = user_name.split("@", 1)[0].strip()
    # A name of dots alone would be a step up in the page's address.
    return FALLBACK if local.strip(".") == "" else local


def allocate(conn, user_name: str) -> str:
    """The public name a new member gets: the first of base, base.2, base.3, ... that no member
    has, compared as the database's unique index compares them."""
    base = base_of(user_name)
    m = members.c
    candidate, number = base, 1
    while conn.execute(select(m.id).where(func.lower(m.public_name) == func.lower(candidate))
                       .limit(1)).first() is not None:
        number += 1
        candidate = f"{base}.{number}"
    return candidate
