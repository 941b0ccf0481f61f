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
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) <null> (libQt5Core.so.5+0xd6ed1)
    #2 <null> <null> (libQt5Network.so.5+0x61e40)
"""
THE_PROJECT_ALLOCATES_THROUGH_QT = """\
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) <null> (libQt5Core.so.5+0xd6ed1)
    #2 Trellick::SDK::WebService::Send() ../src/Trellick.SDK/src/WebServiceRequest.cpp:77 (libtrellick-sdk.so+0x1ac656)
"""
THE_PROJECT_ALLOCATES = """\
    #0 operator new(unsigned long) ../../../../src/libsanitizer/tsan/tsan_new_delete.cpp:64 (libtsan.so.2+0x87323)
    #1 Trellick::Model::Service::ProxyClipDownloader::DownloadClip(long long) ../src/Trellick.Model/src/Service/ProxyClipDownloader.cpp:249 (libtrellick-model.so+0x6bc69)
"""
QT_STARTS_A_THREAD = """\
    #0 pthread_create ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1001 (libtsan.so.2+0x5ad75)
    #1 QThread::start(QThread::Priority) <null> (libQt5Core.so.5+0xb0e4c)
    #2 <null> <null> (libQt5Network.so.5+0x7a2c1)
"""
THE_PROJECT_STARTS_A_QTHREAD = """\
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

# From the race probe (tests/sanitizer/probe/race_main.cpp), as a TSan build
# reports it, each stack cut after a few frames: TSan shows the Qt function
# that made an access, then the nearest caller that it sees, the project's.
PROBE_APPEND = """\
  Write of size 1 at 0x7b280000001a by thread T1:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QString::append(QString const&) <null> (libQt5Core.so.5+0x14ec53)
    #3 std::function<void (int)>::operator()(int) const /usr/include/c++/12/bits/std_function.h:591 (race-probe+0x57b9)
    #4 operator() ../tests/sanitizer/probe/race_main.cpp:52 (race-probe+0x57b9)
"""
PROBE_COPY = """\
  Previous read of size 8 at 0x7b2800000018 by thread T2:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QString::QString(QChar const*, int) <null> (libQt5Core.so.5+0x14dd0d)
    #3 std::function<void (int)>::operator()(int) const /usr/include/c++/12/bits/std_function.h:591 (race-probe+0x4b99)
    #4 operator() ../tests/sanitizer/probe/race_main.cpp:52 (race-probe+0x4b99)
"""
PROBE_BYTES_APPEND = """\
  Write of size 1 at 0x7b1800000019 by thread T1:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QByteArray::append(char const*, int) <null> (libQt5Core.so.5+0x1254e7)
    #3 std::function<void (int)>::operator()(int) const /usr/include/c++/12/bits/std_function.h:591 (race-probe+0x57b9)
"""
PROBE_BYTES_COPY = """\
  Previous read of size 1 at 0x7b1800000019 by thread T2:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QByteArray::QByteArray(char const*, int) <null> (libQt5Core.so.5+0x123ef3)
    #3 std::function<void (int)>::operator()(int) const /usr/include/c++/12/bits/std_function.h:591 (race-probe+0x4b99)
"""
PROBE_PROPERTY_SET = """\
  Write of size 8 at 0x7b08000000b8 by thread T1:
    #0 free ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:706 (libtsan.so.2+0x47e82)
    #1 QObject::setProperty(char const*, QVariant const&) <null> (libQt5Core.so.5+0x2fa75e)
    #2 std::function<void (int)>::operator()(int) const /usr/include/c++/12/bits/std_function.h:591 (race-probe+0x5899)
"""
PROBE_PROPERTY_READ = """\
  Previous read of size 8 at 0x7b08000000b8 by thread T2:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 QObject::property(char const*) const <null> (libQt5Core.so.5+0x2f9a1c)
    #2 std::function<void (int)>::operator()(int) const /usr/include/c++/12/bits/std_function.h:591 (race-probe+0x4b99)
"""
PROBE_CHILD_ADDED = """\
  Write of size 8 at 0x7b08000000c8 by thread T1:
    #0 realloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:680 (libtsan.so.2+0x4302f)
    #1 QObjectPrivate::setParent_helper(QObject*) <null> (libQt5Core.so.5+0x2f1b3e)
    #2 std::function<void (int)>::operator()(int) const /usr/include/c++/12/bits/std_function.h:591 (race-probe+0x5899)
"""
# Qt's own work in the HTTP client's worker, as the test runs report it: the
# network access that the project's code runs reads what Qt's D-Bus thread
# allocated and wrote for itself.
QT_READ_UNDER_THE_PROJECT = """\
  Read of size 8 at 0x7b0c00007c38 by thread T2:
    #0 memcmp ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:891 (libtsan.so.2+0x63d04)
    #1 memcmp ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:887 (libtsan.so.2+0x63d04)
    #2 <null> <null> (libQt5Core.so.5+0x2d0a41)
    #3 appfw::net::QtNetworkAccessTask::SendRequest(appfw::net::IHttpRequest*, appfw::net::IHttpResponse*, unsigned long&) ../appfw/src/net/QtNetworkAccessTask.cpp:183 (libstratum-qt.so+0x75487)
"""
QT_APPEND_ON_ITS_THREAD = """\
  Previous write of size 1 at 0x7b0c00007c38 by thread T4:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QByteArray::append(char const*, int) <null> (libQt5Core.so.5+0x1254e7)
"""
QT_ALLOCATES_ON_ITS_THREAD = """\
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) <null> (libQt5Core.so.5+0xd6ed1)
"""
QT_ALLOCATES_IN_A_CALL_OF_THE_PROJECT = """\
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 <null> <null> (libQt5Network.so.5+0x5c0a1)
    #2 appfw::net::QtNetworkAccessTask::SendRequest(appfw::net::IHttpRequest*, appfw::net::IHttpResponse*, unsigned long&) ../appfw/src/net/QtNetworkAccessTask.cpp:183 (libstratum-qt.so+0x75487)
"""
# The probe's values, allocated in main() itself: TSan names main's caller in
# the C library in main's place.
PROBE_ALLOCATED_IN_MAIN = """\
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) <null> (libQt5Core.so.5+0xd6ed1)
    #2 __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58 (libc.so.6+0x27249)
"""
# Qt's posted events, as the hand-over probe reports them: the main thread's
# queue moved up by a function of Qt's that TSan cannot name, against a post
# from another thread.
QUEUE_MOVED_UP = """\
  Write of size 8 at 0x7b2000004098 by main thread:
    #0 memmove ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:810 (libtsan.so.2+0x5dc76)
    #1 memmove ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:808 (libtsan.so.2+0x5dc76)
    #2 <null> <null> (libQt5Core.so.5+0x2b3d16)
    #3 __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58 (libc.so.6+0x27249)
"""
EVENT_POSTED = """\
  Previous write of size 8 at 0x7b2000004098 by thread T1:
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) <null> (libQt5Core.so.5+0xd6ed1)
    #2 <null> <null> (libstdc++.so.6+0xd44a2)
"""
# The threads that run the probe's two sides.
STD_THREAD_IN_A_FUNCTION = """\
    #0 pthread_create ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1001 (libtsan.so.2+0x5e686)
    #1 std::thread::_M_start_thread(std::unique_ptr<std::thread::_State, std::default_delete<std::thread::_State> >, void (*)()) <null> (libstdc++.so.6+0xd4578)
    #2 Race ../tests/sanitizer/probe/race_main.cpp:72 (race-probe+0x45ba)
    #3 main ../tests/sanitizer/probe/race_main.cpp:160 (race-probe+0x45ba)
"""
STD_THREAD_IN_MAIN = """\
    #0 pthread_create ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1001 (libtsan.so.2+0x5e686)
    #1 std::thread::_M_start_thread(std::unique_ptr<std::thread::_State, std::default_delete<std::thread::_State> >, void (*)()) <null> (libstdc++.so.6+0xd4578)
    #2 main ../tests/sanitizer/probe/race_main.cpp:152 (race-probe+0x4351)
"""
QTHREAD_IN_MAIN = """\
    #0 pthread_create ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1001 (libtsan.so.2+0x5e686)
    #1 QThread::start(QThread::Priority) <null> (libQt5Core.so.5+0xcb85c)
    #2 __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58 (libc.so.6+0x27249)
"""
# Qt's own state in the probe's QThreads and pool, under Qt's locks.
PROBE_WAIT_CONDITION_ENDS = """\
  Write of size 8 at 0x7b18000001a8 by main thread:
    #0 pthread_cond_destroy ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1283 (libtsan.so.2+0x4c98f)
    #1 QWaitCondition::~QWaitCondition() <null> (libQt5Core.so.5+0xd187f)
    #2 Race ../tests/sanitizer/probe/race_main.cpp:84 (race-probe+0x485a)
    #3 main ../tests/sanitizer/probe/race_main.cpp:160 (race-probe+0x485a)
"""
PROBE_WAIT_CONDITION_WAKES = """\
  Previous read of size 8 at 0x7b18000001a8 by thread T2 (mutexes: write M17):
    #0 pthread_cond_broadcast ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:1276 (libtsan.so.2+0x480bc)
    #1 QWaitCondition::wakeAll() <null> (libQt5Core.so.5+0xd1935)
"""
PROBE_WAIT_CONDITION_MADE = """\
    #0 operator new(unsigned long) ../../../../src/libsanitizer/tsan/tsan_new_delete.cpp:64 (libtsan.so.2+0x87323)
    #1 QWaitCondition::QWaitCondition() <null> (libQt5Core.so.5+0xd17d4)
    #2 Race ../tests/sanitizer/probe/race_main.cpp:79 (race-probe+0x47ff)
"""
PROBE_POOL_RESET = """\
  Write of size 8 at 0x7b08000010c0 by main thread:
    #0 free ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:706 (libtsan.so.2+0x47e82)
    #1 QThreadPoolPrivate::reset() <null> (libQt5Core.so.5+0xce875)
    #2 __libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58 (libc.so.6+0x27249)
"""
PROBE_POOL_THREAD_EXPIRES = """\
  Previous write of size 8 at 0x7b08000010c0 by thread T1:
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QListData::detach_grow(int*, int) <null> (libQt5Core.so.5+0x1094ff)
"""


def report(first, second, kind="data race", allocation=QT_ALLOCATES, starts=None, names=None):
    """A report of TSan's on two accesses; each thread that they name started
    by Qt for itself unless starts names its start, and named as names says."""
    starts = dict(starts or {})
    names = names or {}
    for access in (first, second):
        for thread in THREAD.findall(access.splitlines()[0]):
            starts.setdefault(thread, QT_STARTS_A_THREAD)
    threads = "".join(f"  Thread {thread}{' ' + repr(names[thread]) if thread in names else ''} (tid=3{index}, "
                      f"running) created by main thread at:\n{stack}\n"
                      for index, (thread, stack) in enumerate(sorted(starts.items())))
    location = (f"  Location is heap block of size 51 at 0x7b0c0001c470 allocated by thread T4:\n{allocation}\n"
                if allocation else "")
    return (f"WARNING: ThreadSanitizer: {kind} (pid=2902)\n{first}\n{second}\n{location}{threads}"
            "SUMMARY: ThreadSanitizer: data race (/lib/x86_64-linux-gnu/libQt5Network.so.5+0x616ba)\n")


def on_main_thread(access):
    return re.sub(r"by thread T\d+", "by main thread", access, count=1)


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

    def check(self, cases):
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(expected, tsan_run.left_out(text, self.rules))

    def test_a_race_on_the_projects_value_is_kept_whichever_threads_ran_it(self):
        """The race probe's values, appended or set on one side and copied
        or read on the other inside Qt, on each shape of threads it runs."""
        std_threads = {"T1": STD_THREAD_IN_A_FUNCTION, "T2": STD_THREAD_IN_A_FUNCTION}
        qthreads = {"T1": QTHREAD_IN_MAIN, "T2": QTHREAD_IN_MAIN}
        cases = [
            ("two std::threads", report(PROBE_APPEND, PROBE_COPY, allocation=PROBE_ALLOCATED_IN_MAIN,
                                        starts=std_threads), False),
            ("a std::thread and the main thread",
             report(PROBE_APPEND, on_main_thread(PROBE_COPY), allocation=PROBE_ALLOCATED_IN_MAIN,
                    starts=std_threads), False),
            ("two QThreads, or two tasks of a thread pool, started in main()",
             report(PROBE_APPEND, PROBE_COPY, allocation=PROBE_ALLOCATED_IN_MAIN, starts=qthreads), False),
            ("a QtConcurrent task and the main thread",
             report(PROBE_APPEND, on_main_thread(PROBE_COPY), allocation=PROBE_ALLOCATED_IN_MAIN, starts=qthreads),
             False),
            ("two std::threads that main() starts",
             report(PROBE_APPEND, PROBE_COPY, allocation=PROBE_ALLOCATED_IN_MAIN,
                    starts={"T1": STD_THREAD_IN_MAIN, "T2": STD_THREAD_IN_MAIN}), False),
            ("two threads that Qt started, memory that Qt allocated", report(PROBE_APPEND, PROBE_COPY), False),
            ("a QByteArray", report(PROBE_BYTES_APPEND, on_main_thread(PROBE_BYTES_COPY), starts=qthreads), False),
            ("a QObject's property", report(PROBE_PROPERTY_SET, PROBE_PROPERTY_READ, starts=qthreads), False),
            ("a QObject's children", report(PROBE_CHILD_ADDED, on_main_thread(PROBE_CHILD_ADDED)), False),
            ("Qt's code on a block that the project allocated through Qt",
             report(QT_FREE, QT_ALLOCATION, allocation=THE_PROJECT_ALLOCATES_THROUGH_QT), False),
            ("the project's value allocated in main()",
             report(QT_FREE, QT_ALLOCATION, allocation=PROBE_ALLOCATED_IN_MAIN), False),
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
            ("an earlier access that cannot be told, on a thread whose start cannot be told",
             report(QT_FREE, UNRESTORED.replace("by main thread", "by thread T4"), starts={"T4": UNTOLD_START}),
             False),
        ]
        self.check(cases)

    def test_other_reports_are_kept(self):
        self.assertFalse(tsan_run.left_out(report(QT_FREE, QT_ALLOCATION, kind="thread leak"), self.rules))

    def test_a_line_that_would_name_the_project_or_is_no_rule_is_refused(self):
        lines = ["race:libQt5Core.so", "atomic-inline:*", "atomic-inline:../src/*", "atomic-inline:*.cpp",
                 "internal:*", "internal:QArrayData::*", "internal:Q*Data::*", "internal:QVariant::*",
                 "internal:QString::*", "internal:QByteArray::*", "internal:QObject::*", "internal:*Private::*",
                 "internal:libQt5Core.so.5+0x2b*", "internal:libQt5Core.so.5+0x2b3d1?",
                 "qt-worker:*", "qt-worker:appfw::net::QtHttpClient::*", "qt-worker:Trellick::*",
                 "qt-thread:*", "qt-thread:QThread", "qt-thread:Thread*", "qt-thread:Http*", "qt-thread:ClipDownload*",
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
