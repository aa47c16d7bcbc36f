"""Lists a folder's end-to-end cases for ctest, one id (module.Class.method) a line, so each
becomes a test of its own that ctest runs in parallel and counts. mark(method), when given, adds
a word to the line (the Windows tests' bitness mark)."""

import sys
import unittest


def _cases(suite):
    for item in suite:
        if isinstance(item, unittest.TestSuite):
            yield from _cases(item)
        else:
            yield item


def print_cases(folder, mark=None):
    """Prints the cases of test_*.py in folder; 1 when a module cannot be loaded."""
    sys.path.insert(0, folder)
    suite = unittest.TestLoader().discover(folder, pattern="test_*.py", top_level_dir=folder)
    for case in _cases(suite):
        # A module that fails to import shows up as a stand-in case; listing it would hide that.
        if isinstance(case, unittest.loader._FailedTest):
            print("cannot load %s: %s" % (case.id(), case._exception), file=sys.stderr)
            return 1
        method = getattr(case, case._testMethodName)
        print(case.id() if mark is None else "%s %s" % (case.id(), mark(method)))
    return 0
