#!/usr/bin/env python3
"""Which ThreadSanitizer reports tsan-run leaves out with tsan-suppressions.txt,
and how it ends, on reports written as TSan writes them."""
import importlib.machinery
import importlib.util
import os
import sys
import tempfile
import unittest

# The sample stacks (names in capitals), and report(), under() and
# on_main_thread(), which make TSan's reports of them.
from tsan_samples import *  # noqa: F403

HERE = os.path.dirname(os.path.abspath(__file__))
RUNNER = os.path.join(HERE, "tsan-run")
LIST = os.path.join(HERE, "tsan-suppressions.txt")

loader = importlib.machinery.SourceFileLoader("tsan_run", RUNNER)
tsan_run = importlib.util.module_from_spec(importlib.util.spec_from_loader("tsan_run", loader))
loader.exec_module(tsan_run)


# The modules of a build of the project's, as tsan-run reads them from its list.
MODULES = ("libstratum-qt.so", "libtrellick-sdk.so", "libtrellick-model.so", "trellick-lite", "trellick-user-config",
           "appfw_tests", "sdk_tests", "model_tests", "app_tests", "sanitizer_tests", "handoff-probe", "race-probe",
           "download-child", "clip-download-bench")
PROJECT = tsan_run.Project(MODULES, [tsan_run.SOURCE_ROOT, "/work/trellick/build"])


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
        self.rules = tsan_run.Rules(LIST, PROJECT)

    def check(self, cases):
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(expected, tsan_run.left_out(text, self.rules))

    def test_a_race_on_the_projects_value_is_kept_whichever_threads_ran_it(self):
        """The race probe's values, made on the writer's thread, appended or
        set on one side and copied or read on the other inside Qt."""
        std_threads = {"T1": STD_THREAD_IN_A_FUNCTION, "T2": STD_THREAD_IN_A_FUNCTION}
        qthreads = {"T1": QTHREAD_IN_MAIN, "T2": QTHREAD_IN_MAIN}
        named_qthreads = {"T1": "QThread", "T2": "QThread"}
        made_at_entry = under(PROBE_MADE, *STD_THREAD_ENTRY)
        cases = [
            ("two std::threads' entries",
             report(under(PROBE_APPEND, *STD_THREAD_ENTRY), under(PROBE_COPY, *STD_THREAD_ENTRY),
                    allocation=made_at_entry, starts=std_threads), False),
            ("two QThreads' run()",
             report(under(PROBE_APPEND, *QTHREAD_ENTRY), under(PROBE_COPY, *QTHREAD_ENTRY),
                    allocation=under(PROBE_MADE, *QTHREAD_ENTRY), starts=qthreads, names=named_qthreads), False),
            ("two worker objects' slots on QThreads",
             report(under(PROBE_BYTES_APPEND, *WORKER_SLOT), under(PROBE_BYTES_COPY, *WORKER_SLOT),
                    allocation=under(PROBE_BYTES_MADE, *WORKER_SLOT), starts=qthreads, names=named_qthreads), False),
            ("two tasks of a thread pool",
             report(under(PROBE_APPEND, *POOL_TASK_ENTRY), under(PROBE_COPY, *POOL_TASK_ENTRY),
                    allocation=under(PROBE_MADE, *POOL_TASK_ENTRY), starts=qthreads,
                    names={"T1": "Thread (pooled)", "T2": "Thread (pooled)"}), False),
            ("a std::thread's entry, and the main thread deep in Qt's event deliveries",
             report(under(PROBE_APPEND, *STD_THREAD_ENTRY),
                    under(on_main_thread(PROBE_COPY), *QT_DELIVERIES, *MAIN_ENTRY), allocation=made_at_entry,
                    starts=std_threads), False),
            ("a function of the probe's on each side calls Qt",
             report(under(PROBE_APPEND, *WRITER_CALL), under(PROBE_COPY, *READER_CALL), allocation=made_at_entry,
                    starts=std_threads), False),
            ("both sides deep in Qt's event deliveries, in a value that a function of the probe's made",
             report(under(PROBE_APPEND, *WRITER_DEEP), under(PROBE_COPY, *READER_DEEP),
                    allocation=under(PROBE_MADE, *MADE_BY_CALL), starts=std_threads), False),
            ("a function of the probe's calls Qt on one side, the other deep in Qt's event deliveries",
             report(under(PROBE_APPEND, *WRITER_CALL), under(PROBE_COPY, *READER_DEEP), allocation=made_at_entry,
                    starts=std_threads), False),
            ("a QObject's property", report(under(PROBE_PROPERTY_SET, *STD_THREAD_ENTRY),
                                            under(PROBE_PROPERTY_READ, *STD_THREAD_ENTRY), starts=std_threads), False),
            ("a QObject's children", report(under(PROBE_CHILD_ADDED, *QTHREAD_ENTRY),
                                            on_main_thread(under(PROBE_CHILD_ADDED, *MAIN_ENTRY)), starts=qthreads),
             False),
            ("Qt's code on a block that the project allocated through Qt",
             report(QT_FREE, QT_ALLOCATION, allocation=THE_PROJECT_ALLOCATES_THROUGH_QT), False),
            ("the project's value allocated in main()",
             report(QT_FREE, QT_ALLOCATION, allocation=PROBE_ALLOCATED_IN_MAIN), False),
        ]
        self.check(cases)

    def test_a_function_of_the_projects_hidden_under_qts_frames_is_the_projects(self):
        """Frames under the one that made an access show the callers of
        functions of the project's (or of the C library's that TSan
        intercepts): Qt's code that shows any is the project's, unless its
        thread is one that Qt started for itself."""
        qts_thread = {"T18": "QNetworkAccessM"}
        free_in_a_slot = under(QT_FREE, *WORKER_SLOT)
        time_zone_in_qt = C_LIBRARY_TIME_ZONE.replace("tzset_internal", "__tz_convert")
        cases = [
            ("Qt's own, nothing under the frame that made either access", report(QT_FREE, QT_ALLOCATION), True),
            ("a slot of the project's on Qt's network thread", report(free_in_a_slot, QT_ALLOCATION, names=qts_thread),
             True),
            ("the same on a thread of the project's",
             report(free_in_a_slot, QT_ALLOCATION, names={"T18": "HttpClient"}), False),
            ("the same on a thread that nobody named", report(free_in_a_slot, QT_ALLOCATION), False),
            ("at a std::thread's entry", report(under(QT_FREE, *STD_THREAD_ENTRY), QT_ALLOCATION), False),
            ("on the main thread, deep in Qt's event deliveries",
             report(on_main_thread(under(QT_FREE, *QT_DELIVERIES, *MAIN_ENTRY)), QT_ALLOCATION), False),
            ("the C library, for Qt, which called one of its functions that TSan intercepts",
             report(time_zone_in_qt, QT_ALLOCATION), True),
            ("the same at a std::thread's entry",
             report(under(time_zone_in_qt, *STD_THREAD_ENTRY), QT_ALLOCATION), False),
        ]
        self.check(cases)

    def test_a_race_is_left_out_only_in_the_state_of_listed_code(self):
        project_threads = {"T1": THE_PROJECT_STARTS_A_THREAD, "T2": THE_PROJECT_STARTS_A_THREAD,
                           "T3": THE_PROJECT_STARTS_A_THREAD, "T4": THE_PROJECT_STARTS_A_THREAD,
                           "T8": THE_PROJECT_STARTS_A_THREAD, "T18": THE_PROJECT_STARTS_A_THREAD}
        time_zone_read = C_LIBRARY_TIME_ZONE.replace("Write of size 8", "Previous read of size 8")
        outside_then_qt = OUTSIDE_ANY_MODULE + "    #2 <null> <null> (libQt5Core.so.5+0x2b1737)\n"
        qts_thread = {"T4": "QNetworkAccessM"}
        callee_in_the_queue = (PROJECT_CALLEE_OF_A_QUEUED_CALL + "    #3 QCoreApplicationPrivate::sendPostedEvents("
                               "QObject*, int, QThreadData*) <null> (libQt5Core.so.5+0x2b4d17)\n")
        cases = [
            ("Qt's free of a block that Qt allocated, on Qt's threads", report(QT_FREE, QT_ALLOCATION), True),
            ("the same on threads that the project started",
             report(QT_FREE, QT_ALLOCATION, starts=project_threads), True),
            ("Qt's thread, and Qt's count inlined into the project", report(QT_FREE, QT_COUNT_INLINED), True),
            ("the C library's time zone, on two threads of the project's",
             report(C_LIBRARY_TIME_ZONE, C_LIBRARY_TIME_ZONE_FOR_THE_PROJECT, starts=project_threads), True),
            ("a QWaitCondition's inner part, which the project's code made and ends",
             report(PROBE_WAIT_CONDITION_ENDS, PROBE_WAIT_CONDITION_WAKES, allocation=PROBE_WAIT_CONDITION_MADE,
                    starts={"T2": QTHREAD_IN_MAIN}), True),
            ("a thread pool's list of its threads, reset in main()",
             report(PROBE_POOL_RESET, PROBE_POOL_THREAD_EXPIRES, allocation=None, starts={"T1": QTHREAD_IN_MAIN}),
             True),
            ("Qt's posted events, moved up at the place that the list names",
             report(QUEUE_MOVED_UP, EVENT_POSTED, allocation=EVENT_POSTED.split("\n", 1)[1],
                    starts={"T1": STD_THREAD_IN_MAIN}), True),
            ("the same at another place of Qt's",
             report(QUEUE_MOVED_UP.replace("0x2b3d16", "0x2b3d20"), EVENT_POSTED,
                    allocation=EVENT_POSTED.split("\n", 1)[1], starts={"T1": STD_THREAD_IN_MAIN}), False),
            ("Qt's thread, and Qt's code that the project called on its value",
             report(QT_FREE, QT_APPEND_FOR_THE_PROJECT, allocation=THE_PROJECT_ALLOCATES_THROUGH_QT), False),
            ("Qt's network thread writes, Qt's code that the project called reads",
             report(QT_READ_UNDER_THE_PROJECT, QT_APPEND_ON_ITS_THREAD, allocation=QT_ALLOCATES_ON_ITS_THREAD,
                    names=qts_thread), True),
            ("the same in memory that Qt allocated in a call of the project's",
             report(QT_READ_UNDER_THE_PROJECT, QT_APPEND_ON_ITS_THREAD,
                    allocation=QT_ALLOCATES_IN_A_CALL_OF_THE_PROJECT, names=qts_thread), True),
            ("the same in memory that the project's code allocated itself",
             report(QT_READ_UNDER_THE_PROJECT, QT_APPEND_ON_ITS_THREAD, allocation=THE_PROJECT_ALLOCATES,
                    names=qts_thread), False),
            ("the same on a thread that no line names",
             report(QT_READ_UNDER_THE_PROJECT, QT_APPEND_ON_ITS_THREAD, allocation=QT_ALLOCATES_ON_ITS_THREAD,
                    names={"T4": "QThread"}), False),
            ("the same on the main thread, where Qt calls the project's code (a model's data())",
             report(QT_READ_UNDER_THE_PROJECT, on_main_thread(QT_APPEND_ON_ITS_THREAD),
                    allocation=QT_ALLOCATES_ON_ITS_THREAD), False),
            ("Qt's network thread, and a write by Qt's code that the project called",
             report(QT_READ_UNDER_THE_PROJECT, QT_APPEND_FOR_THE_PROJECT.replace("by thread T1", "by thread T4"),
                    allocation=QT_ALLOCATES_ON_ITS_THREAD, names=qts_thread), False),
            ("Qt's count inlined into the project, and Qt's code that the project called",
             report(QT_READ_UNDER_THE_PROJECT, QT_COUNT_INLINED, allocation=QT_ALLOCATES_IN_A_CALL_OF_THE_PROJECT),
             True),
            ("the same, the project reading the value inline",
             report(QT_HEADER_READ_INLINED, QT_COUNT_INLINED, allocation=QT_ALLOCATES_IN_A_CALL_OF_THE_PROJECT),
             False),
            ("Qt's network thread, and the project's own code",
             report(QT_APPEND_ON_ITS_THREAD, PROJECT_READ_IN_THE_C_LIBRARY.replace("T8", "T2"),
                    allocation=QT_ALLOCATES_ON_ITS_THREAD, names=qts_thread), False),
            ("the same, written on Qt's network thread where TSan no longer holds the stack",
             report(QT_READ_UNDER_THE_PROJECT, UNRESTORED.replace("by main thread", "by thread T4"),
                    allocation=QT_ALLOCATES_ON_ITS_THREAD, names=qts_thread), True),
            ("the same on a thread of the project's where TSan no longer holds the stack",
             report(QT_READ_UNDER_THE_PROJECT, UNRESTORED.replace("by main thread", "by thread T4"),
                    allocation=QT_ALLOCATES_ON_ITS_THREAD, names={"T4": "HttpClient"}), False),
            ("the same on a stack that cannot be told",
             report(QT_READ_UNDER_THE_PROJECT, UNRESTORED, allocation=QT_ALLOCATES_ON_ITS_THREAD), False),
            ("the main thread, and Qt's code on a thread of the project's",
             report(on_main_thread(QT_APPEND_FOR_THE_PROJECT), QT_MID_FOR_THE_PROJECT, starts=project_threads),
             False),
            ("the C library's time zone, read by it for Qt on two threads of the project's",
             report(C_LIBRARY_TIME_ZONE.replace("tzset_internal", "__tz_convert"),
                    time_zone_read.replace("tzset_internal", "__tz_convert"), starts=project_threads), True),
            ("the C library's time zone, read by it for the project, in memory that the project allocated",
             report(C_LIBRARY_TIME_ZONE.replace("tzset_internal", "__tz_convert"),
                    C_LIBRARY_TIME_ZONE_FOR_THE_PROJECT, allocation=THE_PROJECT_ALLOCATES, starts=project_threads),
             False),
            ("Qt's accesses to a block that the project allocated",
             report(QT_FREE, QT_ALLOCATION, allocation=THE_PROJECT_ALLOCATES), False),
            ("the project reads through the C library", report(QT_FREE, PROJECT_READ_IN_THE_C_LIBRARY), False),
            ("the project reads through the C++ library", report(QT_FREE, PROJECT_READ_IN_THE_CPP_LIBRARY), False),
            ("the project reads a Qt value inline", report(QT_FREE, QT_HEADER_READ_INLINED), False),
            ("a hand-over between two project functions inside Qt's queue",
             report(callee_in_the_queue, PROJECT_CALLER_OF_A_QUEUED_CALL), False),
            ("an access outside any module, called from Qt", report(QT_FREE, outside_then_qt), False),
            ("an earlier access that cannot be told", report(QT_FREE, UNRESTORED), False),
            ("an earlier access that cannot be told, on a thread that Qt started",
             report(QT_FREE, UNRESTORED.replace("by main thread", "by thread T4")), True),
            ("an earlier access that cannot be told, on a QThread that the project started",
             report(QT_FREE, UNRESTORED.replace("by main thread", "by thread T4"),
                    starts={"T4": THE_PROJECT_STARTS_A_QTHREAD}), False),
            ("an earlier access that cannot be told, on a thread of the project's",
             report(QT_FREE, UNRESTORED.replace("by main thread", "by thread T4"),
                    starts={"T4": THE_PROJECT_STARTS_A_THREAD}), False),
            ("a place that an internal line names, and the project's own code",
             report(QUEUE_MOVED_UP, PROJECT_READ_IN_THE_C_LIBRARY, allocation=None), False),
            ("a function that an internal line names, and the project's own code",
             report(C_LIBRARY_TIME_ZONE, PROJECT_READ_IN_THE_C_LIBRARY, allocation=None, starts=project_threads),
             False),
            ("an earlier access that cannot be told, on a thread whose start cannot be told",
             report(QT_FREE, UNRESTORED.replace("by main thread", "by thread T4"), starts={"T4": UNTOLD_START}),
             False),
        ]
        self.check(cases)

    def test_an_internal_line_forgives_nothing_in_the_projects_memory(self):
        """A line that names a function of Qt's wrongly (qstrncpy copies into
        whatever memory its caller gives it) forgives a race only in memory
        that is not the project's."""
        path = list_with("internal:qstrncpy*")
        try:
            rules = tsan_run.Rules(path, PROJECT)
        finally:
            os.unlink(path)
        projects = {"T1": THE_PROJECT_STARTS_A_THREAD, "T2": THE_PROJECT_STARTS_A_THREAD}
        qts = {"T1": "QNetworkAccessM"}
        cases = [
            ("a block that Qt allocated", report(QSTRNCPY_WRITE, QSTRNCPY_READ, starts=projects), True),
            ("a global of Qt's", report(QSTRNCPY_WRITE, QSTRNCPY_READ, location=QT_GLOBAL, starts=projects), True),
            ("the stack of a thread that Qt started for itself",
             report(QSTRNCPY_WRITE, QSTRNCPY_READ, location=THREAD_STACK, names=qts), True),
            ("a block that the project allocated",
             report(QSTRNCPY_WRITE, QSTRNCPY_READ, allocation=THE_PROJECT_ALLOCATES, starts=projects), False),
            ("a value that the project made through Qt",
             report(QSTRNCPY_WRITE, QSTRNCPY_READ, allocation=THE_PROJECT_ALLOCATES_THROUGH_QT, starts=projects),
             False),
            ("a value made inside Qt at the entry of a thread of the project's",
             report(QSTRNCPY_WRITE, QSTRNCPY_READ, allocation=PROBE_MADE, allocated_by="thread T1", starts=projects),
             False),
            ("the same on a thread that Qt started for itself",
             report(QSTRNCPY_WRITE, QSTRNCPY_READ, allocation=PROBE_MADE, allocated_by="thread T1", names=qts), True),
            ("a global of the project's", report(QSTRNCPY_WRITE, QSTRNCPY_READ, location=PROBE_GLOBAL, starts=projects),
             False),
            ("the main thread's stack", report(QSTRNCPY_WRITE, QSTRNCPY_READ, location=MAIN_STACK, starts=projects),
             False),
            ("the stack of a thread of the project's",
             report(QSTRNCPY_WRITE, QSTRNCPY_READ, location=THREAD_STACK, starts=projects), False),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(expected, tsan_run.left_out(text, rules))

    def test_a_table_of_qts_is_handed_over_only_against_its_growth(self):
        """A qt-table line forgives a race of Qt's work on its table (a
        thread's queue of posted events, the registry of types) with the
        growth of its room by a call into Qt, whoever's code called; with
        nothing else."""
        grown = "  Previous write of size 8 at 0x7b2000000798 by main thread:\n" + QUEUE_GROWN_BY_THE_PROJECT
        copied_in = THE_PROJECT_ALLOCATES_THROUGH_QT.replace("QArrayData::allocate(unsigned long, unsigned long, "
                                                            "unsigned long, QFlags<QArrayData::AllocationOption>)",
                                                            "QString::append(QString const&)")
        worker = {"T15": THE_PROJECT_STARTS_A_THREAD}
        cases = [
            ("grown by a post that the project's code made",
             report(QUEUE_MOVED_UP_ON_A_WORKER, grown, allocation=QUEUE_GROWN_BY_THE_PROJECT,
                    allocated_by="main thread", starts=worker), True),
            ("the registry of types, grown by a registration that the project's code called",
             report(QUEUE_MOVED_UP_ON_A_WORKER.replace("0x2b3d16", "0x2c261d"), grown,
                    allocation=QUEUE_GROWN_BY_THE_PROJECT, allocated_by="main thread", starts=worker), True),
            ("grown at the entry of a thread of the project's",
             report(QUEUE_MOVED_UP, EVENT_POSTED, allocation=EVENT_POSTED.split("\n", 1)[1], allocated_by="thread T1",
                    starts={"T1": STD_THREAD_IN_MAIN}), True),
            ("a block that the project's code allocated, written after its making",
             report(QUEUE_MOVED_UP_ON_A_WORKER, "  Previous write of size 8 at 0x7b2000000798 by main thread:\n"
                    + copied_in, allocation=QUEUE_GROWN_BY_THE_PROJECT, allocated_by="main thread", starts=worker),
             False),
            ("the making of another block", report(QUEUE_MOVED_UP_ON_A_WORKER, grown, allocation=THE_PROJECT_ALLOCATES,
                                                   allocated_by="main thread", starts=worker), False),
        ]
        self.check(cases)

    def test_other_reports_are_kept(self):
        self.assertFalse(tsan_run.left_out(report(QT_FREE, QT_ALLOCATION, kind="thread leak"), self.rules))


class Refusal(unittest.TestCase):
    """Lines that tsan-run refuses by rule: those that could name the
    project's modules (the build's list), its sources, its threads (named
    from its sources' texts, or by Qt when the project left them unnamed),
    Qt's values or QObject, or more than one place."""

    def refused(self, line):
        path = list_with(line)
        try:
            tsan_run.Rules(path, PROJECT)
            return False
        except SystemExit:
            return True
        finally:
            os.unlink(path)

    def test_a_line_that_could_name_the_project_is_refused(self):
        lines = [
            "race:libQt5Core.so", "qt-worker:*",
            "code:*", "code:lib*.so", "code:libtrellick-model.so", "code:libtrellick-*", "code:libstratum-qt.so*",
            "code:trellick-lite", "code:*_tests", "code:sdk_tests", "code:trellick-user-config", "code:*-probe",
            "atomic-inline:*", "atomic-inline:../src/*", "atomic-inline:*.cpp", "atomic-inline:moc_*.cpp",
            "atomic-inline:/work/trellick/build/*", "atomic-inline:/work/*", "atomic-inline:/*",
            "atomic-inline:" + tsan_run.SOURCE_ROOT + "/appfw/include/comptr.h",
            # Qt's values: the classes that its headers declare shared, their
            # private parts, the data behind them, Qt Core's templates.
            "internal:*", "internal:QString::operator=*", "internal:QString::*", "internal:QByteArray::append*",
            "internal:QVariant::*", "internal:QUrl::path*", "internal:QUrlPrivate::*", "internal:QImage::*",
            "internal:QNetworkRequest::*", "internal:QArrayData::*", "internal:QListData::*", "internal:Q*Data::*",
            "internal:QHashData::allocateNode*", "internal:QMapDataBase::*", "internal:QMap<*", "internal:QList<*",
            "internal:*::operator=*", "internal:[A-Z]String::*", "internal:Q?yteArray::*", "internal:*Private::*",
            # QObject and its private part but for its lists of connections,
            # QMetaType.
            "internal:QObject::*", "internal:QObject::setProperty*", "internal:QObject::deleteLater*",
            "internal:QObjectPrivate::*", "internal:QObjectPrivate::setParent_helper*",
            "internal:QObject*::*Connection*", "internal:QMetaType::create*",
            # More than one place: a function's name with ? or [...], a name
            # whose wildcard could stand for a library's place
            # (libQt5Core.so.5+0x2b3d16), which is named whole.
            "internal:libQt5Core.so.5+0x2b*", "internal:libQt5Core.so.5+0x2b3d1?", "internal:l*", "internal:lib*",
            "internal:libQt5Core.so.5?0x*", "internal:libQt5Core.so.5*", "internal:*+0x2b3d16",
            "internal:libQt5Core.so.5+0x2b3d1[0-9]", "internal:tzset_internal?", "internal:libc*",
            "internal:QWaitCondition::wait[A-Z]*", "qt-table:l*", "qt-table:QString::*",
            # Names of the project's threads: literal, through a member, cut to
            # 15 characters with "Proxy" left out or with its number kept, and
            # Qt's names for those that the project leaves unnamed.
            "qt-thread:*", "qt-thread:HttpClient", "qt-thread:Http*", "qt-thread:FileWriter", "qt-thread:ControlLoop",
            "qt-thread:ProxyDownloadMa*", "qt-thread:DownloadManager", "qt-thread:*Manage*", "qt-thread:TranscodeWait?",
            "qt-thread:ClipDownload(1)", "qt-thread:ClipDownload(12)", "qt-thread:ClipDownload*",
            "qt-thread:ThumbnailDownloa*", "qt-thread:QThread", "qt-thread:Thread*", "qt-thread:Thread (pooled)",
            "qt-thread:QThreadCreateTh", "qt-thread:[ABCDEFGHIJ]ileWriter",
        ]
        for line in lines:
            with self.subTest(line):
                self.assertTrue(self.refused(line))

    def test_a_line_that_names_only_what_is_not_the_projects_is_taken(self):
        lines = ["code:libQt5Core.so*", "code:libglib-2.0.so*", "atomic-inline:/usr/include/x86_64-linux-gnu/qt5/*",
                 "internal:QWaitCondition::*", "internal:QThreadPoolPrivate::*", "internal:QMetaMethod::invoke*",
                 "internal:QObjectPrivate::*Connection*", "internal:QObjectPrivate::addConnection*",
                 "internal:libQt5Core.so.5+0x2b3d16", "internal:libglib-2.0.so.0+0xa3ae6", "internal:tzset_internal",
                 "internal:QCoreApplication::postEvent*", "internal:qstrncpy*", "qt-thread:QNetworkAccessM*",
                 "qt-thread:Qt bearer threa*", "qt-thread:QDBusConnection", "qt-table:libQt5Core.so.5+0x2b3d16"]
        for line in lines:
            with self.subTest(line):
                self.assertFalse(self.refused(line))

    def test_a_name_that_the_projects_code_builds_at_run_time_is_refused(self):
        """Names of a text and a number, built where no other text holds them."""
        with tempfile.TemporaryDirectory() as root:
            with open(os.path.join(root, "Queue.h"), "w", encoding="utf-8") as queue:
                queue.write('const std::string name = std::string(prefix) + "(" + std::to_string(i) + ")";\n')
            with open(os.path.join(root, "Manager.cpp"), "w", encoding="utf-8") as manager:
                manager.write('m_jobs.Run(count, "ShotTranscode", make);\n')
            project = tsan_run.Project(MODULES, [root], source_root=root)
            for line in ("qt-thread:ShotTranscode(1)", "qt-thread:ShotTranscod(12)", "qt-thread:ShotTr*(2)"):
                with self.subTest(line):
                    path = list_with(line)
                    try:
                        with self.assertRaises(SystemExit):
                            tsan_run.Rules(path, project)
                    finally:
                        os.unlink(path)

    def test_the_list_is_taken(self):
        tsan_run.Rules(LIST, PROJECT)


class Build(unittest.TestCase):
    """The project's modules come from the build tree that the command lies in."""

    def test_the_nearest_build_tree_above_the_command_gives_the_modules(self):
        with tempfile.TemporaryDirectory() as build:
            program = fake_build(build, ["libtrellick-sdk.so", "sdk_tests"])
            project = tsan_run.Project.of_build(program)
            self.assertTrue(project.owns_module("/work/build/src/libtrellick-sdk.so"))
            self.assertTrue(project.owns_module("sdk_tests"))
            self.assertFalse(project.owns_module("libQt5Core.so.5"))
            self.assertIn(os.path.abspath(build), project.trees)

    def test_a_command_outside_a_build_or_a_build_without_the_list_is_refused(self):
        with tempfile.TemporaryDirectory() as build:
            with self.assertRaises(SystemExit):
                tsan_run.Project.of_build(sys.executable)
            program = fake_build(build, ["sdk_tests"])
            os.unlink(os.path.join(build, tsan_run.MODULES_FILE))
            with self.assertRaises(SystemExit):
                tsan_run.Project.of_build(program)


def fake_build(build, modules):
    """A build tree that lists modules, with Python as its program in tests/sdk."""
    open(os.path.join(build, "CMakeCache.txt"), "w").close()
    with open(os.path.join(build, tsan_run.MODULES_FILE), "w", encoding="utf-8") as names:
        names.write("".join(name + "\n" for name in modules))
    os.makedirs(os.path.join(build, "tests", "sdk"))
    program = os.path.join(build, "tests", "sdk", "python")
    os.symlink(sys.executable, program)
    return program


class Ending(unittest.TestCase):
    """tsan-run over a command that writes TSan's log as a TSan program would."""

    def run_command(self, reports, status, options=""):
        # TSan takes the last value of an option that TSAN_OPTIONS sets twice;
        # with reports, a program that ends well ends with exitcode's.
        script = (
            "import os, re, sys\n"
            "options = os.environ['TSAN_OPTIONS']\n"
            "path = re.findall(r'log_path=([^:]+)', options)[-1]\n"
            "exitcode = int((re.findall(r'exitcode=(\\d+)', options) or ['66'])[-1])\n"
            f"reports = {reports!r}\n"
            "if reports:\n"
            "    line = '=' * 18 + '\\n'\n"
            "    open(path + '.%d' % os.getpid(), 'a').write(''.join(line + r + line for r in reports))\n"
            f"sys.exit({status} or (exitcode if reports else 0))\n")
        with tempfile.TemporaryFile("w+") as errors, tempfile.TemporaryDirectory() as build:
            program = fake_build(build, MODULES)
            saved = os.dup(2)
            os.dup2(errors.fileno(), 2)
            environment = dict(os.environ)
            os.environ["TSAN_OPTIONS"] = options
            try:
                sys.argv = ["tsan-run", LIST, program, "-c", script]
                code = tsan_run.main()
            except SystemExit as refusal:
                code = str(refusal)
            finally:
                os.environ.clear()
                os.environ.update(environment)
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

    def test_the_environments_options_that_could_leave_a_report_out_are_refused(self):
        projects = report(QT_FREE, PROJECT_READ_IN_THE_C_LIBRARY)
        for options in ("suppressions=/tmp/all.txt", "ignore_noninstrumented_modules=1", "io_sync=0:report_bugs=0",
                        "io_sync=2"):
            with self.subTest(options):
                code, _ = self.run_command([projects], 0, options)
                self.assertIn("which the runner does not take", str(code))
        # The options the runner sets itself (those of a runner around it, as
        # a probe's test has) are replaced by its own: the race still counts.
        for options in ("io_sync=0", "log_path=/dev/null", "exitcode=5", "exitcode=0:log_path=/dev/null",
                        "history_size=0"):
            with self.subTest(options):
                code, errors = self.run_command([projects], 0, options)
                self.assertEqual(66, code)
                self.assertIn("DownloadAnswer::Read", errors)


if __name__ == "__main__":
    unittest.main()
