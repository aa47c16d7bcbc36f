"""The application factory: configuration, session cookie settings, the database, the
blueprints, the error pages, and the layers every request passes (client address, body limits,
headers, access log)."""

import datetime
import logging
from dataclasses import dataclass, field

from flask import Flask, render_template, request

from . import api, downloads, filters, metrics, metrics_page, pages, play, registration, site
from .access_log import AccessLog
from .body_limits import BodyLimits
from .builds import BuildTable
from .client_address import ClientAddress
from .db import UNAVAILABLE_ERRORS, Database
from .login_limits import LoginGuard, LoginPolicy
from .passwords import prepare_dummy
from .rate_limit import AddressLimiter
from .response_headers import ResponseHeaders
from .server_timing import ServerTiming
from .scramble import ScrambleKey
from .upgrade import open_database

log = logging.getLogger("plimo_server")


@dataclass
class ServerConfig:
    db: object  # what --db names: an SQLite file path or a postgresql:// address
    key: ScrambleKey
    build_sources: list = field(default_factory=list)
    version: int = 1
    pool_size: int = 8  # database connections a process keeps; its request threads share them
    trusted_proxies: list = field(default_factory=list)  # networks whose X-Forwarded-For counts
    login_policy: LoginPolicy = LoginPolicy()
    web_dir: object = None  # the browser program's build folder, served at /play/; None: no page
    downloads_dir: object = None  # the released files, listed at /download/; None: no page
    api_per_minute: float = 120  # read API requests a client address may make a minute (0: any)
    api_burst: int = 60          # ... this many of them at once


# A member page session ends after this, or at once when the member logs out or gets a new password.
SESSION_LIFETIME = datetime.timedelta(days=2)


def _too_large(environ, start_response):
    body = b"The request body is too large for this address.\r\n"
    start_response("413 Request Entity Too Large", [
        ("Content-Type", "text/plain; charset=utf-8"), ("Content-Length", str(len(body)))])
    return [body]


def create_app(config: ServerConfig) -> Flask:
    database = Database(config.db, config.pool_size)
    open_database(database)
    secret = database.session_secret()

    app = Flask(__name__)
    app.config.update(
        PLIMO=config,
        SECRET_KEY=secret,
        SESSION_COOKIE_NAME="plimo_session",
        SESSION_COOKIE_HTTPONLY=True,
        SESSION_COOKIE_SAMESITE="Lax",
        PERMANENT_SESSION_LIFETIME=SESSION_LIFETIME,
        # The registration reads its body itself, to answer an oversized one in the game's terms.
        MAX_CONTENT_LENGTH=None,
        # The site's style sheet, script and pictures: a browser asks again after five minutes.
        SEND_FILE_MAX_AGE_DEFAULT=300,
    )
    app.add_template_filter(filters.duration)
    app.add_template_filter(filters.day)
    app.add_template_filter(filters.not_counted)
    app.add_template_filter(filters.proof)
    app.extensions["plimo_builds"] = BuildTable(config.build_sources)
    app.extensions["plimo_db"] = database
    app.extensions["plimo_logins"] = LoginGuard(database, config.login_policy)
    prepare_dummy()

    app.register_blueprint(registration.bp)
    app.register_blueprint(pages.bp)
    site.register(app)
    api.register(app, AddressLimiter(config.api_per_minute, config.api_burst))
    metrics_page.register(app)
    if config.web_dir is not None:
        play.register(app, config.web_dir)
    if config.downloads_dir is not None:
        downloads.register(app, config.downloads_dir)

    @app.errorhandler(404)
    def not_found(_e):
        if request.path.startswith(api.PREFIX + "/"):
            return api.error(404, "no such route")
        return render_template("message.html", title="Not found",
                               text="There is no page at this address."), 404

    @app.errorhandler(405)
    def wrong_method(_e):
        return render_template("message.html", title="Not allowed",
                               text="This address does not answer that kind of request."), 405

    def database_away(e):
        # The game keeps the score and asks the player to try again on any answer but 0 to 3.
        log.warning("database unavailable: %s", getattr(e, "orig", e))
        if request.path == registration.PATH:
            metrics.REGISTRATIONS.labels("unavailable").inc()
            return registration.refusal(503, "the database is not reachable; try again later")
        return render_template("message.html", title="Try again later",
                               text="The competition's database is not reachable just now."), 503

    for error in UNAVAILABLE_ERRORS:
        app.register_error_handler(error, database_away)

    @app.errorhandler(500)
    def failed(_e):
        # The game reads a reply without a leading number as "registered", so even a failure
        # of the server itself has to answer with one.
        if request.path == registration.PATH:
            metrics.REGISTRATIONS.labels("failed").inc()
            return registration.refusal(500, "the server failed")
        return render_template("message.html", title="Server error",
                               text="Something went wrong on the server."), 500

    app.wsgi_app = ResponseHeaders(ClientAddress(
        AccessLog(ServerTiming(BodyLimits(app.wsgi_app, [registration.PATH], _too_large))),
        config.trusted_proxies))
    return app
