#!/usr/bin/env python3
"""Which ThreadSanitizer reports tsan-run leaves out with tsan-suppressions.txt,
and how it ends, on reports written as TSan writes them."""
import importlib.machinery
import importlib.util
import os
import re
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
    #2 <null> <null> (libQt5Network.so.5+0x61d20)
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
# Inside Qt at the top, called by the project below (the project's QString
# appended on one of its threads, taken apart on another).
QT_APPEND_FOR_THE_PROJECT = """\
  Write of size 2 at 0x7b0c0001c488 by thread T1:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 QString::append(QString const&) <null> (libQt5Core.so.5+0x14d8e3)
    #2 Trellick::Model::Service::ModelUtil::Join() ../src/Trellick.Model/src/Service/ModelUtil.cpp:88 (libtrellick-model.so+0x4e2d1)
"""
QT_MID_FOR_THE_PROJECT = """\
  Previous read of size 8 at 0x7b0c0001c488 by thread T2:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 QString::mid(int, int) const <null> (libQt5Core.so.5+0x14f1a0)
    #2 operator() ../src/Trellick.App.Qt/Controller/AppController.cpp:120 (trellick-lite+0x1c4d5)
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
OUTSIDE_ANY_MODULE = """\
  Previous read of size 8 at 0x7b0c0001c488 by thread T4:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 <null> <null> (0x7f3a5c0012a0)
"""
UNRESTORED = """\
  Previous write of size 8 at 0x7b0c0001c488 by main thread:
    [failed to restore the stack]
"""

QT_ALLOCATES = """\
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long) <null> (libQt5Core.so.5+0xd6ed1)
    #2 Trellick::SDK::WebService::Send() ../src/Trellick.SDK/src/WebServiceRequest.cpp:77 (libtrellick-sdk.so+0x1ac656)
"""
THE_PROJECT_ALLOCATES = """\
    #0 operator new(unsigned long) ../../../../src/libsanitizer/tsan/tsan_new_delete.cpp:64 (libtsan.so.2+0x87323)
    #1 Trellick::Model::Service::ProxyClipDownloader::DownloadClip(long long) ../src/Trellick.Model/src/Service/ProxyClipDownloader.cpp:249 (libtrellick-model.so+0x6bc69)
"""
QT_STARTS_A_THREAD = """\
    #0 pthread_create ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1001 (libtsan.so.2+0x5ad75)
    #1 QThread::start(QThread::Priority) <null> (libQt5Core.so.5+0xb0e4c)
    #2 appfw::net::QtHttpClient::RunWorker() ../appfw/src/net/QtHttpClient.cpp:42 (libstratum-qt.so+0x68b21)
"""
THE_PROJECT_STARTS_A_THREAD = """\
    #0 pthread_create ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1001 (libtsan.so.2+0x5ad75)
    #1 std::thread::_M_start_thread(std::unique_ptr<std::thread::_State>, void (*)()) <null> (libstdc++.so.6+0xdc328)
    #2 Trellick::Model::Service::ServiceBase::Start() ../src/Trellick.Model/src/Service/ServiceBase.cpp:62 (libtrellick-model.so+0x6a0f1)
"""
UNTOLD_START = """\
    [failed to restore the stack]
"""
THREAD = re.compile(r"by thread (T\d+)")


def report(first, second, kind="data race", allocation=QT_ALLOCATES, starts=None):
    """A report of TSan's on two accesses; each thread that they name started
    by Qt unless starts names its start."""
    starts = dict(starts or {})
    for access in (first, second):
        for thread in THREAD.findall(access.splitlines()[0]):
            starts.setdefault(thread, QT_STARTS_A_THREAD)
    threads = "".join(f"  Thread {thread} (tid=3{index}, running) created by main thread at:\n{stack}\n"
                      for index, (thread, stack) in enumerate(sorted(starts.items())))
    return (f"WARNING: ThreadSanitizer: {kind} (pid=2902)\n{first}\n{second}\n"
            f"  Location is heap block of size 51 at 0x7b0c0001c470 allocated by thread T4:\n{allocation}\n"
            f"{threads}"
            "SUMMARY: ThreadSanitizer: data race (/lib/x86_64-linux-gnu/libQt5Network.so.5+0x616ba)\n")


def list_with(line):
    """A copy of LIST that has one more line."""
    with open(LIST, encoding="utf-8") as original:
        text = original.read()
    widened = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
    with widened:
        widened.write(text + "\n" + line + "\n")
    return widened.name


class LeftOut(unittest.TestCase):
    def setUp(self):
        self.rules = tsan_run.Rules(LIST)

    def test_a_race_is_left_out_only_in_the_state_of_listed_code(self):
        project_threads = {"T1": THE_PROJECT_STARTS_A_THREAD, "T2": THE_PROJECT_STARTS_A_THREAD,
                           "T3": THE_PROJECT_STARTS_A_THREAD, "T4": THE_PROJECT_STARTS_A_THREAD,
                           "T8": THE_PROJECT_STARTS_A_THREAD, "T18": THE_PROJECT_STARTS_A_THREAD}
        one_project_thread = {"T1": THE_PROJECT_STARTS_A_THREAD}
        time_zone_read = C_LIBRARY_TIME_ZONE.replace("Write of size 8", "Previous read of size 8")
        cases = [
            ("Qt's free of a block that Qt allocated, on Qt's threads", report(QT_FREE, QT_ALLOCATION), True),
            ("Qt's thread, and Qt's code run by the project on one of its threads",
             report(QT_FREE, QT_APPEND_FOR_THE_PROJECT, starts=one_project_thread), True),
            ("Qt's thread, and Qt's count inlined into the project", report(QT_FREE, QT_COUNT_INLINED), True),
            ("the main thread, and Qt's code on a thread of the project's",
             report(QT_APPEND_FOR_THE_PROJECT, QT_MID_FOR_THE_PROJECT.replace("by thread T2", "by main thread"),
                    starts=one_project_thread), True),
            ("Qt's code on two HTTP workers",
             report(QT_FREE, QT_ALLOCATION, starts={"T18": THE_PROJECT_STARTS_A_THREAD,
                                                   "T4": THE_PROJECT_STARTS_A_THREAD.replace(
                                                       "Trellick::Model::Service::ServiceBase::Start()", "appfw::net::QtHttpClient::CreateInstance()")}),
             True),
            ("the C library's time zone, on two threads of the project's",
             report(C_LIBRARY_TIME_ZONE, C_LIBRARY_TIME_ZONE_FOR_THE_PROJECT, starts=project_threads), True),
            ("the project's QString, appended and copied inside Qt on two of its threads",
             report(QT_APPEND_FOR_THE_PROJECT, QT_MID_FOR_THE_PROJECT, starts=project_threads), False),
            ("Qt's own accesses on two threads that the project started",
             report(QT_FREE, QT_ALLOCATION, starts=project_threads), False),
            ("the C library's time zone, read by it for Qt on two threads of the project's",
             report(C_LIBRARY_TIME_ZONE.replace("tzset_internal", "__tz_convert"),
                    time_zone_read.replace("tzset_internal", "__tz_convert"), starts=project_threads), False),
            ("Qt's accesses to a block that the project allocated",
             report(QT_FREE, QT_ALLOCATION, allocation=THE_PROJECT_ALLOCATES), False),
            ("two threads whose start cannot be told",
             report(QT_FREE, QT_ALLOCATION, starts={"T18": UNTOLD_START, "T4": UNTOLD_START}), False),
            ("the project reads through the C library", report(QT_FREE, PROJECT_READ_IN_THE_C_LIBRARY), False),
            ("the project reads through the C++ library", report(QT_FREE, PROJECT_READ_IN_THE_CPP_LIBRARY), False),
            ("the project reads a Qt value inline", report(QT_FREE, QT_HEADER_READ_INLINED), False),
            ("a hand-over between two project functions inside Qt's queue",
             report(PROJECT_CALLEE_OF_A_QUEUED_CALL, PROJECT_CALLER_OF_A_QUEUED_CALL), False),
            ("an access outside any module", report(QT_FREE, OUTSIDE_ANY_MODULE), False),
            ("an earlier access that cannot be told", report(QT_FREE, UNRESTORED), False),
            ("an earlier access that cannot be told, on a thread that Qt started",
             report(QT_FREE, UNRESTORED.replace("by main thread", "by thread T4")), True),
            ("an earlier access that cannot be told, on a thread of the project's",
             report(QT_FREE, UNRESTORED.replace("by main thread", "by thread T4"),
                    starts={"T4": THE_PROJECT_STARTS_A_THREAD}), False),
            ("an earlier access that cannot be told, on a thread whose start cannot be told",
             report(QT_FREE, UNRESTORED.replace("by main thread", "by thread T4"), starts={"T4": UNTOLD_START}),
             False),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(expected, tsan_run.left_out(text, self.rules))

    def test_other_reports_are_kept(self):
        self.assertFalse(tsan_run.left_out(report(QT_FREE, QT_ALLOCATION, kind="thread leak"), self.rules))

    def test_a_line_that_would_name_the_project_or_is_no_rule_is_refused(self):
        lines = ["race:libQt5Core.so", "atomic-inline:*", "atomic-inline:../src/*", "atomic-inline:*.cpp",
                 "internal:*", "internal:QArrayData::*", "internal:Q*Data::*", "internal:QVariant::*",
                 "qt-worker:*", "qt-worker:Trellick::*", "qt-worker:*::Start*",
                 "code:*", "code:lib*.so", "code:libtrellick-model.so", "code:libtrellick-*", "code:libstratum-qt.so*",
                 "code:trellick-lite", "code:*_tests", "code:sdk_tests", "code:trellick-user-config",
                 "code:*-probe"]
        for line in lines:
            with self.subTest(line):
                path = list_with(line)
                try:
                    with self.assertRaises(SystemExit):
                        tsan_run.Rules(path)
                finally:
                    os.unlink(path)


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
                self.assertNotIn("libQt5Network.so.5+0x61d20", errors)


if __name__ == "__main__":
    unittest.main()
