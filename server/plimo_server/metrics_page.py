"""/metrics: the operator's figures in Prometheus's text format, answered only to a client on this
machine (the loopback peer, with no proxy's forwarding header: a request that came through the
reverse proxy is not the operator's, and the checked-in nginx site does not pass the address on
at all); anyone else gets the 404 of an address that does not exist. Never cached.

The counters and histograms are the processes' own (metrics.py), added up over the multiprocess
folder when there is one; the verifier queue's depth and the age of its oldest replay are read
from the database at each answer, so they are right whichever machine's verifiers work on it.
Also the time each request took, by the route it matched (never by its address)."""

import ipaddress
import time

from flask import Blueprint, Response, abort, g, request
from prometheus_client import CONTENT_TYPE_LATEST, CollectorRegistry, generate_latest
from prometheus_client.core import GaugeMetricFamily
from prometheus_client.multiprocess import MultiProcessCollector
from sqlalchemy import func, select

from . import metrics
from .client_address import PEER
from .db import UNAVAILABLE_ERRORS
from .periods import as_utc, utc_now
from .request_state import get_db
from .tables import verification_queue

PATH = "/metrics"
FORWARDING_HEADERS = ("HTTP_X_FORWARDED_FOR", "HTTP_FORWARDED", "HTTP_X_REAL_IP")

bp = Blueprint("metrics", __name__)


def from_this_machine(environ) -> bool:
    try:
        peer = ipaddress.ip_address(environ.get(PEER) or environ.get("REMOTE_ADDR", ""))
    except ValueError:
        return False
    return peer.is_loopback and not any(environ.get(h) for h in FORWARDING_HEADERS)


class _OwnCounts:
    """This process's metrics, where there is no multiprocess folder to read them from."""

    def collect(self):
        for metric in metrics.ALL:
            yield from metric.collect()


class _Queue:
    """The verifier queue as the database has it at this moment."""

    def __init__(self, database):
        self.database = database

    def collect(self):
        q = verification_queue.c
        up = GaugeMetricFamily("plimo_database_up", "1 when the database answered this scrape")
        try:
            with self.database.engine.begin() as conn:
                depth, oldest = conn.execute(
                    select(func.count(), func.min(q.queued_at)).select_from(verification_queue)
                ).one()
        except UNAVAILABLE_ERRORS:
            up.add_metric([], 0)
            yield up
            return
        up.add_metric([], 1)
        yield up
        yield GaugeMetricFamily("plimo_verification_queue_replays",
                                "Replays waiting for a verdict (first ones and re-verifications)",
                                value=depth)
        age = max(0.0, (utc_now() - as_utc(oldest)).total_seconds()) if oldest else 0.0
        yield GaugeMetricFamily("plimo_verification_queue_oldest_age_seconds",
                                "How long the oldest waiting replay has waited (0 for none)",
                                value=age)


@bp.get(PATH)
def show():
    if not from_this_machine(request.environ):
        abort(404)
    registry = CollectorRegistry()
    if metrics.multiprocess_folder():
        MultiProcessCollector(registry)
    else:
        registry.register(_OwnCounts())
    registry.register(_Queue(get_db()))
    reply = Response(generate_latest(registry), content_type=CONTENT_TYPE_LATEST)
    reply.headers["Cache-Control"] = "no-store"
    return reply


def register(app) -> None:
    app.register_blueprint(bp)

    @app.before_request
    def started():
        g.metrics_started = time.perf_counter()

    @app.after_request
    def finished(response):
        if "metrics_started" in g:
            # A request that matched no route names neither: its path and method are the
            # client's to make up, and every new value would be a new series.
            rule = request.url_rule
            metrics.REQUEST_SECONDS.labels(
                rule.rule if rule is not None else "none",
                request.method if rule is not None else "none",
            ).observe(time.perf_counter() - g.metrics_started)
        return response
