"""Lists the end-to-end test cases for ctest, one a line: its id (module.Class.method) and
"bitness" for a case marked @bitness_sensitive, "other" for the rest. Each case becomes a test of
its own, so ctest runs them in parallel and counts them; tests/e2e/tests.cmake decides from the
mark which build runs which case."""

import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))


def cases(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from cases(item)
        else:
            yield item


def main():
    sys.path.insert(0, HERE)
    suite = unittest.TestLoader().discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    for case in cases(suite):
        # A module that fails to import shows up as a stand-in case; listing it would hide that.
        if isinstance(case, unittest.loader._FailedTest):
            print("cannot load %s: %s" % (case.id(), case._exception), file=sys.stderr)
            return 1
        method = getattr(case, case._testMethodName)
        print(case.id(), "bitness" if getattr(method, "bitness_sensitive", False) else "other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
