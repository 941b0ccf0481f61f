/*
 * Generates the members through which a record class offers its properties as typed getters and
 * setters, all keyed by the property identifier. A getter throws RepositoryException when the
 * constructor did not register that identifier, while a setter reports the same case as
 * E_INVALIDARG. The status variant casts to unsigned before comparing, so one test covers both
 * ends: with a maximum of 5, a value of -1 becomes 4294967295 and is refused. The last macro
 * overrides the record functions with qualified calls to RepositoryData; unqualified ones would
 * call themselves without end.
 */
#pragma once

// Bodies of the typed accessors of the record classes: every getter reads its
// property through GetPropertyValueT, every setter writes it through
// SetPropertyValue with the address and size of its argument (a text setter
// passes the text pointer itself).

#define RECORD_VALUE_PROPERTY(T, id, Getter, Setter)                                                      \
    T Getter() override { return GetPropertyValueT<T>(static_cast<int>(id), nullptr); }                 \
    HRESULT Setter(T value) override                                                                    \
    {                                                                                                   \
        return SetPropertyValue(static_cast<int>(id), &value, static_cast<int>(sizeof(value)));         \
    }

// Text is read as const char*, so the getter returns a pointer rather than filling a buffer of the
// caller's. In the setter, sizeof(value) is the size of a pointer, for example 8 on a 64-bit
// platform for a text of any length, so the size that reaches SetPropertyValue says nothing about
// how long the text is.
#define RECORD_TEXT_PROPERTY(id, Getter, Setter)                                                          \
    const char* Getter() override { return GetPropertyValueT<const char*>(static_cast<int>(id), nullptr); } \
    HRESULT Setter(const char* value) override                                                          \
    {                                                                                                   \
        return SetPropertyValue(static_cast<int>(id), value, static_cast<int>(sizeof(value)));          \
    }

// The setter takes a reference, yet &value and sizeof(value) give the address and size of the
// DateTimeOffset itself, as in the by-value setters. The type name is unqualified and must be
// visible where the macro is expanded.
#define RECORD_DATE_PROPERTY(id, Getter, Setter)                                                          \
    DateTimeOffset Getter() override { return GetPropertyValueT<DateTimeOffset>(static_cast<int>(id), nullptr); } \
    HRESULT Setter(const DateTimeOffset& value) override                                                \
    {                                                                                                   \
        return SetPropertyValue(static_cast<int>(id), &value, static_cast<int>(sizeof(value)));         \
    }

// A status setter refuses values outside 0..maximum (compared unsigned).
#define RECORD_STATUS_PROPERTY(T, id, maximum, Getter, Setter)                                            \
    T Getter() override { return GetPropertyValueT<T>(static_cast<int>(id), nullptr); }                 \
    HRESULT Setter(T value) override                                                                    \
    {                                                                                                   \
        if (static_cast<uint32_t>(value) > static_cast<uint32_t>(maximum))                              \
            return E_INVALIDARG;                                                                        \
        return SetPropertyValue(static_cast<int>(id), &value, static_cast<int>(sizeof(value)));         \
    }

// The IRepositoryData part of a record interface answers as the record's base.
#define DECLARE_REPOSITORY_DATA                                                                           \
    DECLARE_IUNKNOWN                                                                                    \
    RepositoryDataType GetDataType() override { return RepositoryData::GetDataType(); }                  \
    HRESULT GetPropertyValue(int id, void* buffer, int size, int* pNeeded) override                      \
    {                                                                                                   \
        return RepositoryData::GetPropertyValue(id, buffer, size, pNeeded);                             \
    }                                                                                                   \
    HRESULT SetPropertyValue(int id, const void* value, int size) override                               \
    {                                                                                                   \
        return RepositoryData::SetPropertyValue(id, value, size);                                       \
    }
