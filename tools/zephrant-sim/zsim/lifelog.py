"""The server's own account of its life in its log (stderr): when it listens,
each signal that ends it with the process that sent it, every uncaught error
with its trace, and its end. A server that vanished from a test run then
leaves the reason behind; only SIGKILL, which no process can catch, ends it
without a word."""

import datetime
import faulthandler
import os
import signal
import sys
import threading
import traceback

# The signals whose default action ends the process. SIGPIPE and SIGXFSZ stay
# as Python sets them (ignored: the failed write raises instead).
ENDING_SIGNALS = tuple(s for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP, signal.SIGQUIT,
                                   signal.SIGUSR1, signal.SIGUSR2, signal.SIGALRM, signal.SIGVTALRM,
                                   signal.SIGPROF, signal.SIGXCPU, getattr(signal, "SIGPWR", None))
                       if s is not None)
# si_code of a signal sent by a process (kill, sigqueue, tgkill): only these
# carry the sender's pid.
_SENT_BY_PROCESS = (0, -1, -6)


def _now():
    return datetime.datetime.now(datetime.timezone.utc).isoformat(timespec="milliseconds")


def _command_line(pid):
    try:
        with open("/proc/%d/cmdline" % pid, "rb") as f:
            words = f.read().split(b"\0")
    except OSError:
        return None
    return " ".join(w.decode("utf-8", "replace") for w in words if w)


def describe_signal(info):
    """'SIGTERM (15) from pid 123 (its command line)' for a struct_siginfo."""
    try:
        name = signal.Signals(info.si_signo).name
    except ValueError:
        name = "signal"
    text = "%s (%d)" % (name, info.si_signo)
    if info.si_code not in _SENT_BY_PROCESS:
        return text + " from the system (code %d)" % info.si_code
    command = _command_line(info.si_pid)
    text += " from pid %d" % info.si_pid
    if info.si_pid == os.getpid():
        return text + " (this server)"
    return text + (" (%s)" % command if command else " (already ended)")


class LifeLog:
    def __init__(self, stream=None):
        self._stream = stream or sys.stderr
        self._lock = threading.Lock()
        self._ending = None

    def write(self, text):
        with self._lock:
            try:
                self._stream.write("zephrant-sim %s pid %d: %s\n" % (_now(), os.getpid(), text))
                self._stream.flush()
            except (OSError, ValueError):
                pass  # a log that cannot be written must not end the server

    def catch_errors(self):
        """Uncaught errors of any thread, and fatal faults (segmentation
        fault, abort), go to the log with their traces."""
        faulthandler.enable(file=self._stream, all_threads=True)
        sys.excepthook = self._main_error
        threading.excepthook = self._thread_error

    def _main_error(self, kind, value, trace):
        self.error("uncaught error", kind, value, trace)

    def _thread_error(self, args):
        name = args.thread.name if args.thread is not None else "?"
        self.error("uncaught error in thread %s" % name, args.exc_type, args.exc_value, args.exc_traceback)

    def error(self, what, kind, value, trace):
        self.write("%s:\n%s" % (what, "".join(traceback.format_exception(kind, value, trace)).rstrip("\n")))

    def watch_signals(self, on_end):
        """Takes the ending signals from every thread (call it before any
        other thread starts: threads inherit the mask) and hands them to one
        thread that logs each with its sender and calls on_end()."""
        signal.pthread_sigmask(signal.SIG_BLOCK, ENDING_SIGNALS)
        threading.Thread(target=self._wait_for_signals, args=(on_end,), name="signals", daemon=True).start()

    def _wait_for_signals(self, on_end):
        while True:
            info = signal.sigwaitinfo(ENDING_SIGNALS)
            text = describe_signal(info)
            if self._ending is None:
                self._ending = text
                self.write("ending on %s" % text)
                on_end()
            else:
                self.write("already ending; also got %s" % text)

    def ended(self, status):
        reason = ("after " + self._ending) if self._ending else "without a signal"
        self.write("ended with status %d, %s" % (status, reason))
