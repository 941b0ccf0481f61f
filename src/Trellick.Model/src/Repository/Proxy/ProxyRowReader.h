#pragma once

#include <string>
#include <vector>

#include "Repository/Proxy/ProxyTable.h"
#include "Trellick/Model/Repository/IRepositoryData.h"
#include "appfw/db/IQueryResult.h"

namespace Trellick::Model::Repository {

// Reads the rows of one query result into records, column by column in the
// table's order. The columns are looked up by name once, at the first row, and
// every row is then read by column index; a result that cannot tell its column
// indexes is read by name. Dates are always read by name, which converts text.
class ProxyRowReader
{
public:
    explicit ProxyRowReader(appfw::db::IQueryResult* pResult) : m_pResult(pResult) {}

    // Reads the current row into the record; status columns are handed to
    // setStatus (column id, value). The first failure ends the read with its
    // code, except a date's when passOverDate is set.
    template <class TSetStatus>
    HRESULT Read(const ProxyTable& table, IRepositoryData* pRecord, bool passOverDate, TSetStatus setStatus);

private:
    // Where a column is in the result: its index, or the failure of its look-up.
    struct Position
    {
        int index;
        HRESULT lookup;
    };

    void Locate(const ProxyTable& table);
    HRESULT ReadColumn(const ProxyColumn& column, const Position* pPosition, IRepositoryData* pRecord, int* pStatus);
    template <class T>
    HRESULT ReadValue(const ProxyColumn& column, const Position* pPosition, T& value);
    HRESULT ReadText(const ProxyColumn& column, const Position* pPosition);

    appfw::db::IQueryResult* m_pResult;
    const ProxyTable* m_pLocated = nullptr;
    // One per column of the located table; empty when reading by name.
    std::vector<Position> m_positions;
    // The text just read; keeps its capacity from column to column.
    std::string m_text;
};

template <class TSetStatus>
HRESULT ProxyRowReader::Read(const ProxyTable& table, IRepositoryData* pRecord, bool passOverDate,
                             TSetStatus setStatus)
{
    if (m_pLocated != &table)
        Locate(table);
    for (size_t i = 0; i < table.columns.size(); ++i)
    {
        const ProxyColumn& column = table.columns[i];
        int status = 0;
        HRESULT hr = ReadColumn(column, m_positions.empty() ? nullptr : &m_positions[i], pRecord, &status);
        if (SUCCEEDED(hr) && column.kind == ColumnKind::Status)
            hr = setStatus(column.id, status);
        if (FAILED(hr) && !(passOverDate && column.kind == ColumnKind::Date))
            return hr;
    }
    return S_OK;
}

} // namespace Trellick::Model::Repository
