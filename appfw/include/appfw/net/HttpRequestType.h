#pragma once

#include <cstdint>

namespace appfw::net {

// HTTP method of a request. Other values are refused wherever a type is given.
enum class HttpRequestType : int32_t
{
    GET = 1,
    POST = 2,
    PUT = 3,
    DELETE = 4,
};

} // namespace appfw::net
