"""Re-verification after the verifiers changed (server.sh --reverify): every verdict a verifier
made with a runner of another build than the one named now (or before verdicts were stamped) is
queued again, replay and all; the registration keeps its mark meanwhile, so nothing drops out of
the standings while it waits. The verifiers then judge each again (verifier.py); a verdict that
changes is written to the audit log with its old and new state. The act itself is in the audit
log too. Verdicts the server gave itself (a replay field that was no replay: nothing was kept) are
not verifiers' and stay."""

from sqlalchemy import distinct, literal, select

from . import audit
from .db import REJECTED, VERIFIED, now
from .tables import registrations, replays, verification_queue


def requeue(database, identity: str, actor: str) -> int:
    """Queues the verdicts not made by build `identity`; returns how many."""
    r = registrations.c
    q = verification_queue.c
    older = ((r.verification.in_((VERIFIED, REJECTED)))
             & (r.verifier_build.is_(None) | (r.verifier_build != identity))
             & r.id.not_in(select(q.registration_id)))
    chosen = select(r.id).join_from(registrations, replays,
                                    replays.c.registration_id == r.id).where(older)
    with database.writing() as conn:
        builds = conn.execute(select(distinct(r.verifier_build))
                              .where(r.id.in_(chosen))).scalars().all()
        moment = now()
        count = conn.execute(verification_queue.insert().from_select(
            ["registration_id", "queued_at"],
            chosen.add_columns(literal(moment)).order_by(r.id))).rowcount
        if count:
            made_by = ", ".join(sorted(b or "no stamp" for b in builds))
            audit.record(conn, audit.REVERIFY, f"{count} verdicts", f"made by {made_by}",
                         f"queued for build {identity}", None, actor)
    return count
