#pragma once

#include <cstddef>
#include <string>

namespace Trellick::SDK {

// The first bytes of a body whose type says text or markup, held until they
// tell a page from a file. A type is a server's label: a web server without a
// type table sends every file as text/plain, while a sign-in portal or a web
// filter sends its page as HTML or as plain text. The bytes decide.
class BodySniff
{
public:
    // How much of a body tells what it is; a shorter body is judged whole.
    static constexpr size_t kBytes = 512;

    // Keeps data; true once the sniff holds enough to judge.
    bool Add(const char* data, size_t size);
    // What was kept, handed over and cleared.
    std::string Take();
    void Clear();

    // Whether body (its first bytes, or all of it when shorter) reads as a
    // page or text: empty, or printable text or markup. A video signature or
    // a NUL or control byte shows a binary file.
    static bool ReadsAsPage(const std::string& body);

private:
    std::string m_bytes;
};

} // namespace Trellick::SDK
