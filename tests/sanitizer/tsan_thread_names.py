"""The names that the project's threads run under, read from its sources
(for tsan-run)."""
import fnmatch
import os
import re

from tsan_globs import glob_tokens

SOURCE_SUFFIXES = (".c", ".cc", ".cpp", ".h", ".hpp")
# The names Qt gives the threads that the project starts without naming them:
# a QThread's class name (QThread::create's subclass among them), its pools'
# (QtConcurrent's among them) threads'.
QT_THREAD_NAMES = ("QThread", "QThreadCreateThread", "Thread (pooled)")
STRING_LITERAL = re.compile(rb'"((?:[^"\\\n]|\\.)*)"')
INCLUDE = re.compile(rb"^[ \t]*#[ \t]*include[^\n]*", re.MULTILINE)
QTHREAD_SUBCLASS = re.compile(rb"\b(?:class|struct)\s+(?:Q_\w+_EXPORT\s+)?(\w+)\s*(?:final\s*)?"
                              rb":\s*(?:public\s+)?QThread\b")
# A number, or a directive that prints one, in a thread's name.
NUMBER = re.compile(r"%[-+ #0]*\d*(?:hh|h|ll|l|j|z|t)?[diuxX]|\d+")
# A name built at run time from a text of the project's and a number in
# parentheses: prefix + "(" + std::to_string(n) + ")".
NUMBERED_NAME = re.compile(rb'\+\s*"\("\s*\+\s*std::to_string\(')


def source_files(root):
    """The C and C++ files of the project's sources, outside its build trees."""
    for directory, subdirectories, files in os.walk(root):
        subdirectories[:] = [name for name in subdirectories if not name.startswith(".")
                             and not os.path.exists(os.path.join(directory, name, "CMakeCache.txt"))]
        for name in files:
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(directory, name)


class ThreadNames:
    """The names that the project's threads run under. The project names
    them with texts of its sources (pthread_setname_np,
    ThreadName::SetCurrent and a thread's setObjectName take literals, most
    through a member that a constructor got), cut by the project or by Linux
    to 15 characters, and Qt names those that the project leaves unnamed
    (QT_THREAD_NAMES, a QThread subclass by its class name). Where its code
    builds names of a text and a number in parentheses (NUMBERED_NAME), each
    text stands for such a name too. A name counts as the project's when it is
    a piece of such a text, or a piece of what comes before the text's closing
    "(...)" followed by that (ThreadName's cut), a number standing for any
    number."""

    def __init__(self, source_root):
        self.source_root = source_root
        self.sources = None
        self.numbered = False

    def named(self, pattern):
        """A text of the project's that pattern matches a name cut from, or None."""
        wanted = NUMBER.sub("#", pattern)
        search = re.compile(fnmatch.translate(wanted).removesuffix(r"\Z"))
        whole = re.compile(fnmatch.translate(wanted))
        for text in self.texts(pattern):
            shown = NUMBER.sub("#", text)
            if search.search(shown):
                return text
            cut = re.fullmatch(r"(.*)(\([^()]*\))", shown)
            if cut and any(whole.match(cut.group(1)[start:end] + cut.group(2))
                           for start in range(len(cut.group(1))) for end in range(start, len(cut.group(1)) + 1)):
                return text
        return None

    def texts(self, pattern):
        """The texts that a name that pattern matches may be cut from: those
        of the files that hold the pattern's longest run of letters, which
        every such name holds."""
        yield from QT_THREAD_NAMES
        if self.sources is None:
            self.sources = []
            for path in source_files(self.source_root):
                with open(path, "rb") as source:
                    self.sources.append(source.read())
            self.numbered = any(NUMBERED_NAME.search(text) for text in self.sources)
        literal = "".join(text if kind == "char" else "\0" for kind, text in glob_tokens(pattern))
        run = max(re.findall(r"[A-Za-z]+", literal), key=len, default="").encode()
        for text in self.sources:
            if run in text:
                text = INCLUDE.sub(b"", text)
                for found in STRING_LITERAL.findall(text):
                    found = found.decode("utf-8", "replace")
                    yield found
                    if self.numbered:
                        yield found + "(1)"
                yield from (name.decode() for name in QTHREAD_SUBCLASS.findall(text))
