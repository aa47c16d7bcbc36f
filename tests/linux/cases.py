"""Lists the Linux program's end-to-end cases for ctest, one id (module.Class.method) a line, so
each becomes a test of its own (tests/linux/tests.cmake)."""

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
        if isinstance(case, unittest.loader._FailedTest):
            print("cannot load %s: %s" % (case.id(), case._exception), file=sys.stderr)
            return 1
        print(case.id())
    return 0


if __name__ == "__main__":
    sys.exit(main())
