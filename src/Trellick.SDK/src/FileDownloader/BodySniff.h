#pragma once

#include <cstddef>
#include <string>

#include "util/MediaBytes.h"

namespace Trellick::SDK {

// The first bytes of a body whose type says text or markup, held until they
// tell a page from a file (util::MediaBytes judges them). A type is a
// server's label: a web server without a type table sends every file as
// text/plain, while a sign-in portal or a web filter sends its page as HTML
// or as plain text. The bytes decide.
class BodySniff
{
public:
    // How much of a body tells what it is; a shorter body is judged whole.
    static constexpr size_t kBytes = util::MediaBytes::kHeadBytes;

    // Keeps data; true once the sniff holds enough to judge.
    bool Add(const char* data, size_t size);
    // What was kept, handed over and cleared.
    std::string Take();
    void Clear();

private:
    std::string m_bytes;
};

} // namespace Trellick::SDK
