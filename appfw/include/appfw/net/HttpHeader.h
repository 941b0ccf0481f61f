#pragma once

namespace appfw::net {

// One header of a request. Both texts point into the request's own storage and
// stay valid until its header list is next changed or the request is released.
struct HttpHeader
{
    const char* name;
    const char* value;
};

} // namespace appfw::net
