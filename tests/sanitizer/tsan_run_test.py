#!/usr/bin/env python3
"""Which ThreadSanitizer reports tsan-run leaves out with tsan-suppressions.txt,
and how it ends, on reports written as TSan writes them."""
import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "tsan-run")
LIST = os.path.join(HERE, "tsan-suppressions.txt")

loader = importlib.machinery.SourceFileLoader("tsan_run", RUNNER)
tsan_run = importlib.util.module_from_spec(importlib.util.spec_from_loader("tsan_run", loader))
loader.exec_module(tsan_run)

QT_FREE = """\
  Write of size 8 at 0x7b0c0001c488 by thread T18:
    #0 free ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:706 (libtsan.so.2+0x47e82)
    #1 <null> <null> (libQt5Network.so.5+0x616ba)
"""
QT_ALLOCATION = """\
  Previous write of size 8 at 0x7b0c0001c488 by thread T4:
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long) <null> (libQt5Core.so.5+0xd6ed1)
    #2 Trellick::SDK::WebService::Send() ../src/Trellick.SDK/src/WebServiceRequest.cpp:77 (libtrellick-sdk.so+0x1ac656)
"""
PROJECT_READ_IN_THE_C_LIBRARY = """\
  Previous read of size 8 at 0x7b0c0001c488 by thread T8:
    #0 strcasecmp ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:524 (libtsan.so.2+0x63148)
    #1 Trellick::SDK::DownloadAnswer::Read() ../src/Trellick.SDK/src/DownloadAnswer.cpp:58 (libtrellick-sdk.so+0x80e60)
    #2 QObject::event(QEvent*) <null> (libQt5Core.so.5+0x2dd72f)
"""
PROJECT_READ_IN_THE_CPP_LIBRARY = """\
  Previous read of size 8 at 0x7b0c0001c488 by thread T8:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 std::__cxx11::basic_string<char>::_M_assign(std::__cxx11::basic_string<char> const&) <null> (libstdc++.so.6+0x14a9c3)
    #2 Trellick::SDK::DownloadAnswer::Read() ../src/Trellick.SDK/src/DownloadAnswer.cpp:58 (libtrellick-sdk.so+0x80e60)
"""
QT_COUNT_INLINED = """\
  Previous atomic write of size 4 at 0x7b0c0001c488 by thread T8:
    #0 std::__atomic_base<int>::operator--() /usr/include/c++/12/bits/atomic_base.h:398 (libstratum-qt.so+0x6c827)
    #1 QBasicAtomicInteger<int>::deref() /usr/include/x86_64-linux-gnu/qt5/QtCore/qbasicatomic.h:118 (libstratum-qt.so+0x6c827)
    #2 QByteArray::~QByteArray() /usr/include/x86_64-linux-gnu/qt5/QtCore/qbytearray.h:483 (libstratum-qt.so+0x6c827)
    #3 appfw::net::QtNetworkAccessTask::StartDownloadResponse() ../appfw/src/net/QtNetworkAccessTask.cpp:680 (libstratum-qt.so+0x6c827)
"""
QT_HEADER_READ_INLINED = """\
  Previous read of size 8 at 0x7b0c0001c488 by thread T8:
    #0 QArrayData::data() /usr/include/x86_64-linux-gnu/qt5/QtCore/qarraydata.h:61 (libstratum-qt.so+0x6c827)
    #1 QByteArray::constData() const /usr/include/x86_64-linux-gnu/qt5/QtCore/qbytearray.h:519 (libstratum-qt.so+0x6c827)
    #2 appfw::net::QtNetworkAccessTask::StartDownloadResponse() ../appfw/src/net/QtNetworkAccessTask.cpp:680 (libstratum-qt.so+0x6c827)
"""
PROJECT_CALLEE_OF_A_QUEUED_CALL = """\
  Read of size 4 at 0x7ffd8e1c2a4c by main thread:
    #0 HandoffReceiver::qt_static_metacall(QObject*, QMetaObject::Call, int, void**) moc_HandoffReceiver.cpp:71 (handoff-probe+0x1a2b3)
    #1 QObject::event(QEvent*) <null> (libQt5Core.so.5+0x2dd72f)
    #2 QCoreApplication::notifyInternal2(QObject*, QEvent*) <null> (libQt5Core.so.5+0x2b1737)
"""
PROJECT_CALLER_OF_A_QUEUED_CALL = """\
  Previous write of size 4 at 0x7ffd8e1c2a4c by thread T1:
    #0 operator() ../tests/sanitizer/probe/handoff_main.cpp:33 (handoff-probe+0x1c4d5)
    #1 <null> <null> (libstdc++.so.6+0xd44a2)
"""
C_LIBRARY_TIME_ZONE = """\
  Write of size 8 at 0x7b040000a480 by thread T8:
    #0 free ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:706 (libtsan.so.2+0x47e82)
    #1 tzset_internal time/tzset.c:401 (libc.so.6+0xc5168)
    #2 qMkTime(tm*) <null> (libQt5Core.so.5+0xc01fd)
"""
C_LIBRARY_TIME_ZONE_FOR_THE_PROJECT = """\
  Previous read of size 1 at 0x7b040000a480 by thread T3:
    #0 strlen ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:386 (libtsan.so.2+0x63148)
    #1 __GI___strdup string/strdup.c:41 (libc.so.6+0x9b3b6)
    #2 ToCalendarTime ../src/Trellick.Model/src/Service/ModelUtil.cpp:40 (libtrellick-model.so+0x4e2d1)
"""
UNRESTORED = """\
  Previous write of size 8 at 0x7b0c0001c488 by main thread:
    [failed to restore the stack]
"""


def report(first, second, kind="data race"):
    return (f"WARNING: ThreadSanitizer: {kind} (pid=2902)\n{first}\n{second}\n"
            "  Location is heap block of size 51 at 0x7b0c0001c470 allocated by thread T4:\n"
            "    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)\n\n"
            "SUMMARY: ThreadSanitizer: data race (/lib/x86_64-linux-gnu/libQt5Network.so.5+0x616ba)\n")


class LeftOut(unittest.TestCase):
    def setUp(self):
        self.rules = tsan_run.Rules(LIST)

    def test_a_race_is_left_out_only_when_both_accesses_are_qts_own(self):
        cases = [
            ("Qt's free of a block that Qt allocated", QT_FREE, QT_ALLOCATION, True),
            ("Qt's count inlined into the project, and Qt's free", QT_FREE, QT_COUNT_INLINED, True),
            ("the C library's time zone, read for Qt and for Qt", C_LIBRARY_TIME_ZONE,
             C_LIBRARY_TIME_ZONE.replace("Write of size 8", "Previous read of size 8"), True),
            ("the C library's time zone, for Qt and for the project", C_LIBRARY_TIME_ZONE,
             C_LIBRARY_TIME_ZONE_FOR_THE_PROJECT, True),
            ("the project reads through the C library", QT_FREE, PROJECT_READ_IN_THE_C_LIBRARY, False),
            ("the project reads through the C++ library", QT_FREE, PROJECT_READ_IN_THE_CPP_LIBRARY, False),
            ("the project reads a Qt value inline", QT_FREE, QT_HEADER_READ_INLINED, False),
            ("a hand-over between two project functions inside Qt's queue", PROJECT_CALLEE_OF_A_QUEUED_CALL,
             PROJECT_CALLER_OF_A_QUEUED_CALL, False),
            ("an earlier access that cannot be told", QT_FREE, UNRESTORED, False),
        ]
        for name, first, second, expected in cases:
            with self.subTest(name):
                self.assertEqual(expected, tsan_run.left_out(report(first, second), self.rules))

    def test_other_reports_are_kept(self):
        self.assertFalse(tsan_run.left_out(report(QT_FREE, QT_ALLOCATION, kind="thread leak"), self.rules))

    def test_a_line_that_is_no_rule_is_refused(self):
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as bad:
            bad.write("race:libQt5Core.so\n")
        try:
            with self.assertRaises(SystemExit):
                tsan_run.Rules(bad.name)
        finally:
            os.unlink(bad.name)


class Ending(unittest.TestCase):
    """tsan-run over a command that writes TSan's log as a TSan program would."""

    def run_command(self, reports, status):
        script = (
            "import os, re, sys\n"
            "path = re.search(r'log_path=([^:]+)', os.environ['TSAN_OPTIONS']).group(1)\n"
            f"reports = {reports!r}\n"
            "if reports:\n"
            "    line = '=' * 18 + '\\n'\n"
            "    open(path + '.%d' % os.getpid(), 'w').write(''.join(line + r + line for r in reports))\n"
            f"sys.exit({status})\n")
        with tempfile.TemporaryFile("w+") as errors:
            saved = os.dup(2)
            os.dup2(errors.fileno(), 2)
            try:
                sys.argv = ["tsan-run", LIST, sys.executable, "-c", script]
                code = tsan_run.main()
            finally:
                os.dup2(saved, 2)
                os.close(saved)
            errors.seek(0)
            return code, errors.read()

    def test_endings(self):
        qts_own = report(QT_FREE, QT_ALLOCATION)
        projects = report(QT_FREE, PROJECT_READ_IN_THE_C_LIBRARY)
        cases = [
            ("no report", [], 0, 0, False),
            ("only Qt's own races", [qts_own], 0, 0, False),
            ("a race of the project's", [qts_own, projects], 0, 66, True),
            ("a failing command keeps its status", [projects], 3, 3, True),
        ]
        for name, reports, status, expected, printed in cases:
            with self.subTest(name):
                code, errors = self.run_command(reports, status)
                self.assertEqual(expected, code)
                self.assertEqual(printed, "DownloadAnswer::Read" in errors)
                self.assertNotIn("QArrayData::allocate", errors)


if __name__ == "__main__":
    unittest.main()
