/*
 * Puts one layer of argument checks in front of the hooks that read a query's rows. A value getter
 * goes through Read, or through ReadText for text; both templates serve columns given by index and
 * by name, since overloads of CheckColumn and OnGetValue are picked by the key's type. Hooks write
 * into a local that is copied out only on success. The cursor moves go straight to their hooks.
 */
#include "db/QueryResult.h"

#include "appfw/StringBuffer.h"

namespace appfw::db {

namespace {

HRESULT CheckColumn(int column)
{
    // Only the lower bound can be tested, as the number of columns is not known here: -1 is
    // refused, while 0 and an index past the last column both reach the hook.
    return column < 0 ? E_INVALIDARG : S_OK;
}

HRESULT CheckColumn(const char* name)
{
    return name == nullptr || *name == '\0' ? E_INVALIDARG : S_OK;
}

} // namespace

QueryResult::QueryResult(const char* name, IDatabase* pDatabase) : Unknown(name, nullptr), m_pDatabase(pDatabase) {}

HRESULT QueryResult::NonDelegatingQueryInterface(const GUID& iid, void** ppOut)
{
    if (iid == IID_IQueryResult)
        return GetInterface(static_cast<IQueryResult*>(this), ppOut);
    if (iid == IID_IQueryColumns)
        return GetInterface(static_cast<IQueryColumns*>(this), ppOut);
    if (iid == logging::IID_ISetLogManager)
        return GetInterface(static_cast<logging::ISetLogManager*>(this), ppOut);
    return Unknown::NonDelegatingQueryInterface(iid, ppOut);
}

HRESULT QueryResult::SetLogManager(logging::ILogManager* pManager)
{
    // A null manager is refused, so a manager once set can be replaced through this method but not
    // cleared.
    if (pManager == nullptr)
        return E_POINTER;
    m_pLogManager = pManager;
    return S_OK;
}

HRESULT QueryResult::GetCount(int* pCount)
{
    if (pCount == nullptr)
        return E_POINTER;
    *pCount = 0;
    // The hook gets a local, so a count it wrote before failing is not seen by the caller, who
    // finds 0.
    int count = 0;
    const HRESULT hr = OnGetCount(count);
    if (FAILED(hr))
        return hr;
    *pCount = count;
    return S_OK;
}

HRESULT QueryResult::GetColumnIndex(const char* name, int* pColumn)
{
    HRESULT hr = CheckColumn(name);
    if (FAILED(hr))
        return hr;
    if (pColumn == nullptr)
        return E_POINTER;
    *pColumn = -1;
    // -1 stands for no column, because 0 is a valid index. The caller finds it after the hook
    // fails, but not after a refused name, which returns before the output is touched.
    int column = -1;
    hr = OnGetColumnIndex(name, column);
    if (FAILED(hr))
        return hr;
    *pColumn = column;
    return S_OK;
}

HRESULT QueryResult::Next()
{
    // The hook's code is returned as it is, so a success code other than S_OK gets through;
    // GetCount and Read turn every success into S_OK.
    return OnNext();
}

HRESULT QueryResult::Previous()
{
    return OnPrevious();
}

HRESULT QueryResult::First()
{
    return OnFirst();
}

HRESULT QueryResult::Last()
{
    return OnLast();
}

// The column is checked before the pointer: column -1 with a null pValue gives E_INVALIDARG, not
// E_POINTER, and a refused column leaves the output unwritten.
template <class Key, class T>
HRESULT QueryResult::Read(Key key, T* pValue)
{
    HRESULT hr = CheckColumn(key);
    if (FAILED(hr))
        return hr;
    if (pValue == nullptr)
        return E_POINTER;
    *pValue = T{};
    // T has to be a type that OnGetValue takes by reference, as a non-const reference does not
    // bind to a converted value; a getter for a new type needs its two hooks first.
    T value{};
    hr = OnGetValue(key, value);
    if (FAILED(hr))
        return hr;
    *pValue = value;
    return S_OK;
}

// The buffer arguments are not looked at here but left to CopyStringOut, which runs only once the
// hook has delivered the whole text. A refused column or a failing hook leaves buffer and pLength
// untouched.
template <class Key>
HRESULT QueryResult::ReadText(Key key, char* buffer, int size, int* pLength)
{
    HRESULT hr = CheckColumn(key);
    if (FAILED(hr))
        return hr;
    std::string value;
    hr = OnGetValue(key, value);
    if (FAILED(hr))
        return hr;
    return CopyStringOut(value, buffer, size, pLength);
}

HRESULT QueryResult::GetValue(int column, int* pValue)
{
    return Read(column, pValue);
}

HRESULT QueryResult::GetValue(const char* name, int* pValue)
{
    return Read(name, pValue);
}

HRESULT QueryResult::GetValue(int column, unsigned int* pValue)
{
    return Read(column, pValue);
}

HRESULT QueryResult::GetValue(const char* name, unsigned int* pValue)
{
    return Read(name, pValue);
}

HRESULT QueryResult::GetValue(int column, long long* pValue)
{
    return Read(column, pValue);
}

HRESULT QueryResult::GetValue(const char* name, long long* pValue)
{
    return Read(name, pValue);
}

HRESULT QueryResult::GetValue(int column, unsigned long long* pValue)
{
    return Read(column, pValue);
}

HRESULT QueryResult::GetValue(const char* name, unsigned long long* pValue)
{
    return Read(name, pValue);
}

HRESULT QueryResult::GetValue(int column, float* pValue)
{
    return Read(column, pValue);
}

HRESULT QueryResult::GetValue(const char* name, float* pValue)
{
    return Read(name, pValue);
}

HRESULT QueryResult::GetValue(int column, double* pValue)
{
    return Read(column, pValue);
}

HRESULT QueryResult::GetValue(const char* name, double* pValue)
{
    return Read(name, pValue);
}

HRESULT QueryResult::GetValue(int column, bool* pValue)
{
    return Read(column, pValue);
}

HRESULT QueryResult::GetValue(const char* name, bool* pValue)
{
    return Read(name, pValue);
}

HRESULT QueryResult::GetValue(int column, char* buffer, int size, int* pLength)
{
    return ReadText(column, buffer, size, pLength);
}

HRESULT QueryResult::GetValue(const char* name, char* buffer, int size, int* pLength)
{
    return ReadText(name, buffer, size, pLength);
}

HRESULT QueryResult::GetValue(int column, DateTime* pValue)
{
    return Read(column, pValue);
}

HRESULT QueryResult::GetValue(const char* name, DateTime* pValue)
{
    return Read(name, pValue);
}

} // namespace appfw::db
