"""Lists the end-to-end test cases for ctest, one a line: its id (module.Class.method) and
"bitness" for a case marked @bitness_sensitive, "other" for the rest. Each case becomes a test of
its own, so ctest runs them in parallel and counts them; tests/e2e/tests.cmake decides from the
mark which build runs which case."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "support"))
from case_list import print_cases  # noqa: E402


def bitness_mark(method):
    return "bitness" if getattr(method, "bitness_sensitive", False) else "other"


if __name__ == "__main__":
    sys.exit(print_cases(HERE, bitness_mark))
