"""Lists the end-to-end test cases for ctest, one id per line (module.Class.method), so each case
is a test of its own: ctest runs them in parallel and counts them. --scope all lists every case
(the shipped 32-bit build); --scope bitness only those marked @bitness_sensitive (its 64-bit
twin)."""

import argparse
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
    parser = argparse.ArgumentParser()
    parser.add_argument("--scope", choices=("all", "bitness"), required=True)
    scope = parser.parse_args().scope
    sys.path.insert(0, HERE)
    suite = unittest.TestLoader().discover(HERE, pattern="test_*.py", top_level_dir=HERE)
    for case in cases(suite):
        # A module that fails to import shows up as a stand-in case; listing it would hide that.
        if isinstance(case, unittest.loader._FailedTest):
            print("cannot load %s: %s" % (case.id(), case._exception), file=sys.stderr)
            return 1
        method = getattr(case, case._testMethodName)
        if scope == "all" or getattr(method, "bitness_sensitive", False):
            print(case.id())
    return 0


if __name__ == "__main__":
    sys.exit(main())
