/*
 * Supplies the COM basics that the interfaces share: result codes and 16-byte identifiers. The
 * sign of an HRESULT decides between success and failure, and SUCCEEDED and FAILED look at nothing
 * else. Framework codes combine a facility and a code with 0xA0000000, whose top bit makes them
 * negative and so failures.
 */
#pragma once

#include <cstdint>
#include <cstring>

// Result code of every interface operation: 32-bit signed on every platform.
typedef int32_t HRESULT;
typedef uint32_t ULONG;

#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)

constexpr HRESULT S_OK = 0;
// Also a success code: SUCCEEDED(S_FALSE) is true, so it takes a comparison with S_OK to tell the
// two apart.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

// 16-byte class and interface identifier, compared bytewise.
struct GUID
{
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
typedef GUID IID;
typedef GUID CLSID;

inline bool IsEqualGUID(const GUID& a, const GUID& b)
{
    // The fields fill 16 bytes (4 + 2 + 2 + 8) without padding, so comparing raw memory compares
    // just their values.
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

inline bool operator==(const GUID& a, const GUID& b) { return IsEqualGUID(a, b); }
inline bool operator!=(const GUID& a, const GUID& b) { return !IsEqualGUID(a, b); }

// Framework failure codes: 0xA0000000 | facility << 16 | code.
#define MAKE_AFW_HRESULT(facility, code) \
    static_cast<HRESULT>(0xA0000000u | (static_cast<uint32_t>(facility) << 16) | static_cast<uint32_t>(code))
// code must fit in 16 bits, or its upper bits would mix with the facility.
#define MAKE_AFW_COMMON_E_HRESULT(code) MAKE_AFW_HRESULT(1, code)
#define MAKE_AFW_CONFIG_E_HRESULT(code) MAKE_AFW_HRESULT(3, code)
#define MAKE_AFW_DATABASE_E_HRESULT(code) MAKE_AFW_HRESULT(4, code)
#define MAKE_AFW_NETWORK_E_HRESULT(code) MAKE_AFW_HRESULT(5, code)

constexpr HRESULT AFW_E_UNEXPECTED = MAKE_AFW_COMMON_E_HRESULT(0x0004);
// 0xA0000000 | 1 << 16 | 0x0100 gives 0xA0010100.
constexpr HRESULT AFW_E_NOT_FOUND = MAKE_AFW_COMMON_E_HRESULT(0x0100);
constexpr HRESULT AFW_E_ALREADY_EXISTS = MAKE_AFW_COMMON_E_HRESULT(0x0101);
constexpr HRESULT AFW_E_NOT_OPEN = MAKE_AFW_COMMON_E_HRESULT(0x0102);
constexpr HRESULT AFW_E_ENUM_INVALID = MAKE_AFW_COMMON_E_HRESULT(0x0104);
constexpr HRESULT AFW_E_TIMEOUT = MAKE_AFW_COMMON_E_HRESULT(0x0105);
constexpr HRESULT AFW_E_FILE_ACCESS = MAKE_AFW_COMMON_E_HRESULT(0x0106);
// Facility 3 makes this 0xA0030001, so a configuration code cannot collide with a common one of
// the same number.
constexpr HRESULT AFW_CONFIG_E_TYPE_MISMATCH = MAKE_AFW_CONFIG_E_HRESULT(0x0001);
constexpr HRESULT AFW_CONFIG_E_FILE_OPEN = MAKE_AFW_CONFIG_E_HRESULT(0x0002);
constexpr HRESULT AFW_CONFIG_E_INVALID_FORMAT = MAKE_AFW_CONFIG_E_HRESULT(0x0003);

// Visibility of the symbols a library exports; everything else is hidden.
#define AFW_EXPORT __attribute__((visibility("default")))
