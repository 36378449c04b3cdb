"""Prints the cases of one end-to-end suite, one a line, as unittest names them below the suite's
module ("Class.test_name"), so that each can be a ctest test of its own and run beside the others.
A class that sets up once for all its cases (setUpClass) is printed as the class alone, and so
stays one test.

usage: cases.py SUITE (test_SUITE.py beside this file)
"""
import os
import sys
import unittest


def names(suite):
    loader = unittest.TestLoader()
    groups = loader.loadTestsFromName("test_" + suite)
    if loader.errors:
        sys.exit("\n".join(loader.errors))
    for group in groups:
        for case in group:
            kind = type(case)
            if "setUpClass" in vars(kind):
                yield kind.__name__
            else:
                yield f"{kind.__name__}.{case._testMethodName}"


if __name__ == "__main__":
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    print("\n".join(dict.fromkeys(names(sys.argv[1]))))
