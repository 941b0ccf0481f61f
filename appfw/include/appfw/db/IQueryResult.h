#pragma once

#include "appfw/IUnknown.h"
#include "appfw/db/DateTime.h"

namespace appfw::db {

inline constexpr GUID IID_IQueryResult = {0x243EF7DF, 0x414F, 0x4BE3, {0xBA, 0xEF, 0x24, 0x59, 0x4B, 0x6A, 0x42, 0xA0}};

// The rows of a query, read row by row and column by index or name. Every
// GetValue zeroes its output first and leaves it zero on failure. The text
// form follows the framework's string getter convention: a null buffer asks
// for the length; size counts the characters without the terminator.
struct IQueryResult : public IUnknown
{
    virtual HRESULT GetCount(int* pCount) = 0;
    virtual HRESULT Next() = 0;
    virtual HRESULT Previous() = 0;
    virtual HRESULT First() = 0;
    virtual HRESULT Last() = 0;
    virtual HRESULT GetValue(int column, int* pValue) = 0;
    virtual HRESULT GetValue(const char* name, int* pValue) = 0;
    virtual HRESULT GetValue(int column, unsigned int* pValue) = 0;
    virtual HRESULT GetValue(const char* name, unsigned int* pValue) = 0;
    virtual HRESULT GetValue(int column, long long* pValue) = 0;
    virtual HRESULT GetValue(const char* name, long long* pValue) = 0;
    virtual HRESULT GetValue(int column, unsigned long long* pValue) = 0;
    virtual HRESULT GetValue(const char* name, unsigned long long* pValue) = 0;
    virtual HRESULT GetValue(int column, float* pValue) = 0;
    virtual HRESULT GetValue(const char* name, float* pValue) = 0;
    virtual HRESULT GetValue(int column, double* pValue) = 0;
    virtual HRESULT GetValue(const char* name, double* pValue) = 0;
    virtual HRESULT GetValue(int column, bool* pValue) = 0;
    virtual HRESULT GetValue(const char* name, bool* pValue) = 0;
    virtual HRESULT GetValue(int column, char* buffer, int size, int* pLength) = 0;
    virtual HRESULT GetValue(const char* name, char* buffer, int size, int* pLength) = 0;
    virtual HRESULT GetValue(int column, DateTime* pValue) = 0;
    virtual HRESULT GetValue(const char* name, DateTime* pValue) = 0;
};

} // namespace appfw::db
