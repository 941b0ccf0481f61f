/*
 * Turns the current row of a query result into property values of a record. Read, in the header,
 * calls Locate when it meets a table for the first time and then ReadColumn for each column;
 * ReadColumn fetches the value through ReadValue or ReadText and sets it under the column's id.
 * Status values are not set here but handed back, for Read to give to its caller's function. An
 * empty m_positions is the sign that columns are read by name.
 */
#include "Repository/Proxy/ProxyRowReader.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "Repository/Proxy/QueryText.h"
#include "appfw/db/IQueryColumns.h"
#include "comptr.h"

namespace Trellick::Model::Repository {

namespace {

// Reads a text holding an unsigned decimal number; anything else fails.
bool ParseUnsigned(const std::string& text, unsigned int& value)
{
    // strtoull would skip leading blanks and accept a sign, turning "-1" into a huge number, so
    // the first character must be a digit.
    if (text.empty() || text[0] < '0' || text[0] > '9')
        return false;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would be
    // mistaken for one of this call.
    errno = 0;
    char* pEnd = nullptr;
    const unsigned long long number = std::strtoull(text.c_str(), &pEnd, 10);
    // Refuses trailing characters, as in "12a", and values that do not fit: 4294967295 passes
    // where unsigned int has 32 bits, 4294967296 does not.
    if (errno != 0 || *pEnd != '\0' || number > UINT_MAX)
        return false;
    value = static_cast<unsigned int>(number);
    return true;
}

} // namespace

void ProxyRowReader::Locate(const ProxyTable& table)
{
    // Noted before the query for the interface, so a result without column indexes is not asked
    // again at every row.
    m_pLocated = &table;
    m_positions.clear();
    ComPtr<appfw::db::IQueryColumns> columns;
    if (FAILED(m_pResult->QueryInterface(appfw::db::IID_IQueryColumns, reinterpret_cast<void**>(&columns))))
        return;
    m_positions.reserve(table.columns.size());
    for (const ProxyColumn& column : table.columns)
    {
        Position position{-1, S_OK};
        // A failed look-up is stored, not returned, and surfaces when that column's turn comes.
        // Every column gets an entry, dates included, because Read pairs positions with columns by
        // their place in the table.
        position.lookup = columns->GetColumnIndex(column.name, &position.index);
        m_positions.push_back(position);
    }
}

// A number, flag or date: the getter's code when it fails (a missing column
// gives the code of its look-up, which is the same).
template <class T>
HRESULT ProxyRowReader::ReadValue(const ProxyColumn& column, const Position* pPosition, T& value)
{
    // Gives the caller a defined value even when the getter fails.
    value = T{};
    if (pPosition == nullptr || column.kind == ColumnKind::Date)
        return m_pResult->GetValue(column.name, &value);
    if (FAILED(pPosition->lookup))
        return pPosition->lookup;
    return m_pResult->GetValue(pPosition->index, &value);
}

// A text into m_text: E_INVALIDARG whatever the getter's failure.
HRESULT ProxyRowReader::ReadText(const ProxyColumn& column, const Position* pPosition)
{
    if (pPosition != nullptr && FAILED(pPosition->lookup))
        return E_INVALIDARG;
    // Hides the choice between name and index, so ReadQueryText works the same for both.
    const auto get = [&](char* buffer, int size, int* pLength) {
        return pPosition == nullptr ? m_pResult->GetValue(column.name, buffer, size, pLength)
                                    : m_pResult->GetValue(pPosition->index, buffer, size, pLength);
    };
    return FAILED(ReadQueryText(get, m_text)) ? E_INVALIDARG : S_OK;
}

HRESULT ProxyRowReader::ReadColumn(const ProxyColumn& column, const Position* pPosition, IRepositoryData* pRecord,
                                   int* pStatus)
{
    HRESULT hr = S_OK;
    switch (column.kind)
    {
    case ColumnKind::Integer64:
    {
        long long value = 0;
        hr = ReadValue(column, pPosition, value);
        return FAILED(hr) ? hr : pRecord->SetPropertyValue(column.id, &value, sizeof(value));
    }
    case ColumnKind::Integer32:
    {
        int value = 0;
        hr = ReadValue(column, pPosition, value);
        return FAILED(hr) ? hr : pRecord->SetPropertyValue(column.id, &value, sizeof(value));
    }
    case ColumnKind::Status:
        // The record is left untouched; Read passes the number to setStatus.
        return ReadValue(column, pPosition, *pStatus);
    case ColumnKind::Flag:
    {
        int stored = 0;
        hr = ReadValue(column, pPosition, stored);
        // A flag is stored as a number, and any value but 0 counts as true. ColumnKind::Bool uses
        // the getter's own bool instead.
        const bool value = stored != 0;
        return FAILED(hr) ? hr : pRecord->SetPropertyValue(column.id, &value, sizeof(value));
    }
    case ColumnKind::Bool:
    {
        bool value = false;
        hr = ReadValue(column, pPosition, value);
        return FAILED(hr) ? hr : pRecord->SetPropertyValue(column.id, &value, sizeof(value));
    }
    case ColumnKind::Text:
        hr = ReadText(column, pPosition);
        // The size includes the closing zero: "abc" is passed as 4.
        return FAILED(hr) ? hr
                          : pRecord->SetPropertyValue(column.id, m_text.c_str(), static_cast<int>(m_text.size() + 1));
    case ColumnKind::UnsignedText:
    {
        unsigned int value = 0;
        hr = ReadText(column, pPosition);
        if (FAILED(hr) || !ParseUnsigned(m_text, value))
            return E_INVALIDARG;
        return pRecord->SetPropertyValue(column.id, &value, sizeof(value));
    }
    case ColumnKind::Date:
    {
        appfw::db::DateTime value{};
        hr = ReadValue(column, pPosition, value);
        if (FAILED(hr))
            return hr;
        // The last member does not come from the database and is set to 0.
        const DateTimeOffset date{value.year, value.month, value.day, value.hour, value.minute, value.second, 0};
        return pRecord->SetPropertyValue(column.id, &date, sizeof(date));
    }
    }
    // Every case above returns, so only a kind without a case gets here.
    return E_FAIL;
}

} // namespace Trellick::Model::Repository
