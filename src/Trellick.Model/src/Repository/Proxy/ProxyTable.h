#pragma once

#include <string>
#include <vector>

#include "Repository/Base/SqlStatement.h"
#include "Trellick/Model/Repository/DateTimeOffset.h"
#include "Trellick/Model/Repository/IRepositoryData.h"

namespace Trellick::Model::Repository {

// How a column is stored and read.
enum class ColumnKind
{
    Integer64,    // long long property
    Integer32,    // int property
    Flag,         // bool property stored as 0/1, read as int
    Bool,         // bool property read as bool
    Text,         // text property
    Date,         // DateTimeOffset property stored as "YYYY-MM-DD hh:mm:ss"
    UnsignedText, // unsigned int property stored as decimal text
    Status,       // status enumeration, read as int and set through the typed setter
};

struct ProxyColumn
{
    int id;
    const char* name;
    ColumnKind kind;
};

// One table of the proxy database: its columns in property order (Id first),
// the first property that an update writes and the column that names the row
// in an update.
struct ProxyTable
{
    const char* name;
    std::vector<ProxyColumn> columns;
    int firstUpdatable;
    const char* keyColumn;
    const char* insertEnd;

    static const ProxyTable Shot;
    static const ProxyTable Metadata;
    static const ProxyTable Clip;
    static const ProxyTable DownloadShot;

    // "INSERT INTO table(columns but Id)VALUES(?,...)" with the record's values.
    HRESULT BuildInsert(IRepositoryData* pRecord, SqlStatement& statement) const;
    // "UPDATE table SET column=?,... WHERE key=?" for the listed properties, or
    // every updatable one when the list is null or count below 1. A property
    // that is not updatable gives E_INVALIDARG.
    HRESULT BuildUpdate(long long key, IRepositoryData* pRecord, const int* pIds, int count,
                        SqlStatement& statement) const;
    // "YYYY-MM-DD hh:mm:ss" of the first six fields.
    static std::string FormatDate(const DateTimeOffset& date);

private:
    const ProxyColumn* FindUpdatable(int id) const;
    HRESULT AppendValue(SqlStatement& statement, IRepositoryData* pRecord, const ProxyColumn& column) const;
};

} // namespace Trellick::Model::Repository
