#pragma once

#include "appfw/db/BoundValueType.h"

namespace appfw::db {

// One value bound to a positional "?" placeholder of a statement. Texts are
// UTF-8 and are only read during the call that receives them; a null text
// binds SQL NULL.
struct BoundValue
{
    BoundValueType type;
    long long integer;
    double real;
    const char* text;

    static BoundValue Null() { return {BoundValueType::Null, 0, 0.0, nullptr}; }
    static BoundValue Integer(long long value) { return {BoundValueType::Integer, value, 0.0, nullptr}; }
    static BoundValue Bool(bool value) { return Integer(value ? 1 : 0); }
    static BoundValue Real(double value) { return {BoundValueType::Real, 0, value, nullptr}; }
    static BoundValue Text(const char* value) { return {BoundValueType::Text, 0, 0.0, value}; }
};

} // namespace appfw::db
