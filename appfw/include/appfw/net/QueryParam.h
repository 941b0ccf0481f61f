#pragma once

namespace appfw::net {

// One query parameter of a request. Both texts point into the request's own
// storage and stay valid until its parameter list is next changed or the request
// is released.
struct QueryParam
{
    const char* name;
    const char* value;
};

} // namespace appfw::net
