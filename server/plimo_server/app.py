"""The application factory: configuration, session cookie settings, the per-request database
connection, the blueprints and the error pages."""

import contextlib
from dataclasses import dataclass, field
from pathlib import Path

from flask import Flask, render_template, request

from . import db, filters, pages, registration
from .access_log import AccessLog
from .builds import BuildTable
from .request_state import close_db
from .scramble import ScrambleKey


@dataclass
class ServerConfig:
    db_path: Path
    key: ScrambleKey
    build_sources: list = field(default_factory=list)
    version: int = 1


def create_app(config: ServerConfig) -> Flask:
    db.open_database(config.db_path)
    with contextlib.closing(db.connect(config.db_path)) as conn:
        secret = db.session_secret(conn)

    app = Flask(__name__)
    app.config.update(
        PLIMO=config,
        SECRET_KEY=secret,
        SESSION_COOKIE_NAME="plimo_session",
        SESSION_COOKIE_HTTPONLY=True,
        SESSION_COOKIE_SAMESITE="Lax",
        # The registration reads its body itself, to answer an oversized one in the game's terms.
        MAX_CONTENT_LENGTH=None,
    )
    app.add_template_filter(filters.duration)
    app.add_template_filter(filters.public_name)
    app.add_template_filter(filters.not_counted)
    app.extensions["plimo_builds"] = BuildTable(config.build_sources)
    app.teardown_appcontext(close_db)

    app.register_blueprint(registration.bp)
    app.register_blueprint(pages.bp)

    @app.errorhandler(404)
    def not_found(_e):
        return render_template("message.html", title="Not found",
                               text="There is no page at this address."), 404

    @app.errorhandler(405)
    def wrong_method(_e):
        return render_template("message.html", title="Not allowed",
                               text="This address does not answer that kind of request."), 405

    @app.errorhandler(500)
    def failed(_e):
        # The game reads a reply without a leading number as "registered", so even a failure
        # of the server itself has to answer with one.
        if request.path == registration.PATH:
            return registration.refusal(500, "the server failed")
        return render_template("message.html", title="Server error",
                               text="Something went wrong on the server."), 500

    app.wsgi_app = AccessLog(app.wsgi_app)
    return app
