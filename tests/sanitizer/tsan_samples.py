"""Reports of ThreadSanitizer's as a TSan build writes them, cut to what
tsan-run reads, for its self-test."""
import re

QT_FREE = """\
  Write of size 8 at 0x7b0c0001c488 by thread T18:
    #0 free ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:706 (libtsan.so.2+0x47e82)
    #1 <null> <null> (libQt5Network.so.5+0x616ba)
"""
QT_ALLOCATION = """\
  Previous write of size 8 at 0x7b0c0001c488 by thread T4:
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long) <null> (libQt5Core.so.5+0xd6ed1)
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
# Frames below the one that made an access (under() puts them there): TSan
# shows the caller of each function of the project's, not the function. A
# function that calls Qt at its thread's entry leaves Qt's frames alone above
# the thread's start (std::thread's in the C++ library, a QThread's or a
# pool's in Qt, Qt's delivery of a queued call to a worker's slot, main's in
# the C library), one in an event handler Qt's event deliveries.
STD_THREAD_ENTRY = ("<null> <null> (libstdc++.so.6+0xd44a2)",)
QTHREAD_ENTRY = ("<null> <null> (libQt5Core.so.5+0xcbd82)",)
POOL_TASK_ENTRY = ("<null> <null> (libQt5Core.so.5+0xcef30)",)
WORKER_SLOT = ("QObject::event(QEvent*) <null> (libQt5Core.so.5+0x2dd72f)",)
MAIN_ENTRY = ("__libc_start_call_main ../sysdeps/nptl/libc_start_call_main.h:58 (libc.so.6+0x27249)",)
QT_DELIVERIES = ("QCoreApplication::notifyInternal2(QObject*, QEvent*) <null> (libQt5Core.so.5+0x2b170c)",) * 3

# From the race probe (tests/sanitizer/probe/race_main.cpp), as a TSan build
# reports it: the frames below the one that made each access (see above)
# depend on the threads and the way that each side takes.
PROBE_APPEND = """\
  Write of size 1 at 0x7b280000501a by thread T1:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QString::append(QString const&) <null> (libQt5Core.so.5+0x14ec53)
"""
PROBE_COPY = """\
  Previous read of size 8 at 0x7b2800005018 by thread T2:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QString::QString(QChar const*, int) <null> (libQt5Core.so.5+0x14dd0d)
"""
PROBE_MADE = """\
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) <null> (libQt5Core.so.5+0xd6ed1)
"""
PROBE_BYTES_APPEND = """\
  Write of size 1 at 0x7b1800003019 by thread T1:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QByteArray::append(char const*, int) <null> (libQt5Core.so.5+0x1254e7)
"""
PROBE_BYTES_COPY = """\
  Previous read of size 1 at 0x7b1800003019 by thread T2:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:819 (libtsan.so.2+0x5dda6)
    #2 QByteArray::QByteArray(char const*, int) <null> (libQt5Core.so.5+0x123ef3)
"""
PROBE_BYTES_MADE = """\
    #0 realloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:680 (libtsan.so.2+0x4302f)
    #1 QArrayData::reallocateUnaligned(QArrayData*, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) <null> (libQt5Core.so.5+0xd6f7b)
"""
PROBE_PROPERTY_SET = """\
  Write of size 8 at 0x7b08000000b8 by thread T1:
    #0 free ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:706 (libtsan.so.2+0x47e82)
    #1 QObject::setProperty(char const*, QVariant const&) <null> (libQt5Core.so.5+0x2fa75e)
"""
PROBE_PROPERTY_READ = """\
  Previous read of size 8 at 0x7b08000000b8 by thread T2:
    #0 memcpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:827 (libtsan.so.2+0x5dda6)
    #1 QObject::property(char const*) const <null> (libQt5Core.so.5+0x2f9a1c)
"""
PROBE_CHILD_ADDED = """\
  Write of size 8 at 0x7b08000000c8 by thread T1:
    #0 realloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:680 (libtsan.so.2+0x4302f)
    #1 QObjectPrivate::setParent_helper(QObject*) <null> (libQt5Core.so.5+0x2f1b3e)
"""
# Through a function of the probe's (its caller's frame), at a std::thread's entry.
WRITER_CALL = ("RaceWriter<StringRace>::operator()() const ../tests/sanitizer/probe/RaceWriter.h:30 "
               "(race-probe+0x13157)",) + STD_THREAD_ENTRY
READER_CALL = ("RaceReader<StringRace>::operator()() const ../tests/sanitizer/probe/RaceReader.h:28 "
               "(race-probe+0x13d4f)",) + STD_THREAD_ENTRY
# In an event handler, three of Qt's event deliveries below a function of the probe's.
WRITER_DEEP = QT_DELIVERIES + ("RaceWriter<StringRace>::operator()() const ../tests/sanitizer/probe/RaceWriter.h:35 "
                               "(race-probe+0x13236)",) + STD_THREAD_ENTRY
READER_DEEP = QT_DELIVERIES + ("RaceReader<StringRace>::operator()() const ../tests/sanitizer/probe/RaceReader.h:33 "
                               "(race-probe+0x13d85)",) + STD_THREAD_ENTRY
MADE_BY_CALL = ("RaceWriter<StringRace>::operator()() const ../tests/sanitizer/probe/RaceWriter.h:19 "
                "(race-probe+0x12fa5)",) + STD_THREAD_ENTRY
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
    #2 RaceOn<StringRace> ../tests/sanitizer/probe/race_main.cpp:91 (race-probe+0x84cb)
    #3 Race ../tests/sanitizer/probe/race_main.cpp:140 (race-probe+0x6f9c)
    #4 main ../tests/sanitizer/probe/race_main.cpp:160 (race-probe+0x6f9c)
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


def report(first, second, kind="data race", allocation=QT_ALLOCATES, starts=None, names=None, location=None,
           allocated_by="thread T4"):
    """A report of TSan's on two accesses, in a block that allocated_by
    allocated (or at the location given, a line of TSan's); each thread that
    they name started by Qt for itself unless starts names its start, and
    named as names says."""
    starts = dict(starts or {})
    names = names or {}
    for access in (first, second):
        for thread in THREAD.findall(access.splitlines()[0]):
            starts.setdefault(thread, QT_STARTS_A_THREAD)
    threads = "".join(f"  Thread {thread}{' ' + repr(names[thread]) if thread in names else ''} (tid=3{index}, "
                      f"running) created by main thread at:\n{stack}\n"
                      for index, (thread, stack) in enumerate(sorted(starts.items())))
    if location:
        location += "\n\n"
    elif allocation:
        location = f"  Location is heap block of size 51 at 0x7b0c0001c470 allocated by {allocated_by}:\n{allocation}\n"
    else:
        location = ""
    return (f"WARNING: ThreadSanitizer: {kind} (pid=2902)\n{first}\n{second}\n{location}{threads}"
            "SUMMARY: ThreadSanitizer: data race (/lib/x86_64-linux-gnu/libQt5Network.so.5+0x616ba)\n")


def under(access, *frames):
    """The access or the allocation with frames below its own."""
    count = len(re.findall(r"^    #\d+ ", access, re.MULTILINE))
    return access + "".join(f"    #{count + index} {frame}\n" for index, frame in enumerate(frames))


def on_main_thread(access):
    return re.sub(r"by thread T\d+", "by main thread", access, count=1)


# Two threads copy a C string into and out of the same memory with Qt's
# qstrncpy, which calls the C library's strncpy.
QSTRNCPY_WRITE = """\
  Write of size 64 at 0x7b4400000040 by thread T1:
    #0 strncpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:461 (libtsan.so.2+0x6a1c4)
    #1 qstrncpy(char*, char const*, unsigned int) <null> (libQt5Core.so.5+0xf4e21)
"""
QSTRNCPY_READ = """\
  Previous read of size 6 at 0x7b4400000040 by thread T2:
    #0 strncpy ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:461 (libtsan.so.2+0x6a1c4)
    #1 qstrncpy(char*, char const*, unsigned int) <null> (libQt5Core.so.5+0xf4e21)
"""
# Where the memory lies, as TSan says it.
PROBE_GLOBAL = "  Location is global 'raceText' of size 64 at 0x5581e2a4c0e0 (race-probe+0x1c0e0)"
QT_GLOBAL = "  Location is global '<null>' at 0x7f3a5e4d1a40 (libQt5Core.so.5+0x4d1a40)"
MAIN_STACK = "  Location is stack of main thread."
THREAD_STACK = "  Location is stack of thread T1."
# The same queue's room grown by a post that a function of the project's made
# (a destructor that posts to its worker's thread), against its move on the
# receiving thread, a thread of the project's that runs Qt's event loop.
QUEUE_MOVED_UP_ON_A_WORKER = """\
  Write of size 8 at 0x7b2000000798 by thread T15:
    #0 memmove ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:810 (libtsan.so.2+0x5dc76)
    #1 memmove ../../../../src/libsanitizer/sanitizer_common/sanitizer_common_interceptors.inc:808 (libtsan.so.2+0x5dc76)
    #2 <null> <null> (libQt5Core.so.5+0x2b3d16)
    #3 operator() ../appfw/src/net/QtHttpWorker.cpp:27 (libstratum-qt.so+0x74411)
"""
QUEUE_GROWN_BY_THE_PROJECT = """\
    #0 malloc ../../../../src/libsanitizer/tsan/tsan_interceptors_posix.cpp:647 (libtsan.so.2+0x3ebb8)
    #1 QArrayData::allocate(unsigned long, unsigned long, unsigned long, QFlags<QArrayData::AllocationOption>) <null> (libQt5Core.so.5+0xd6ed1)
    #2 appfw::net::QtHttpClient::~QtHttpClient() ../appfw/src/net/QtHttpClient.cpp:70 (libstratum-qt.so+0x6af42)
"""
