#pragma once

#include <string>
#include <type_traits>

#include "appfw/db/DatabaseException.h"
#include "appfw/db/DateTime.h"
#include "appfw/db/IQueryResult.h"

namespace appfw::db {

// Typed reads of a named column of a query result's current row, turning a
// failed read into an exception.
class QueryResultHelper
{
public:
    // T is long long, int, bool, DateTime or std::string.
    //
    // A failed read of a number, flag or date throws ColumnException with the
    // message "Not found column. (ColumnName=...)" and the getter's code;
    // ColumnException must be constructible from (std::string message,
    // HRESULT code). The model's repositories name their own exception here.
    // A failed text read throws DatabaseException with E_INVALIDARG.
    template <class T, class ColumnException = DatabaseException>
    static T GetValue(IQueryResult* pResult, const char* columnName)
    {
        const char* name = columnName != nullptr ? columnName : "";
        if constexpr (std::is_same_v<T, std::string>)
        {
            int length = 0;
            if (FAILED(pResult->GetValue(columnName, nullptr, 0, &length)))
                throw DatabaseException(
                    AppFrameworkException::FormatMessage("Failed to get string length. (ColumnName=%s)", name),
                    E_INVALIDARG);
            std::string value(static_cast<size_t>(length), '\0');
            // The getter writes the terminator into the string's own one.
            if (FAILED(pResult->GetValue(columnName, &value[0], length, &length)))
                throw DatabaseException(AppFrameworkException::FormatMessage("Failed to get string. (ColumnName=%s)", name),
                                        E_INVALIDARG);
            return value;
        }
        else
        {
            static_assert(std::is_same_v<T, long long> || std::is_same_v<T, int> || std::is_same_v<T, bool> ||
                              std::is_same_v<T, DateTime>,
                          "unsupported column type");
            T value{};
            const HRESULT hr = pResult->GetValue(columnName, &value);
            if (FAILED(hr))
                throw ColumnException(AppFrameworkException::FormatMessage("Not found column. (ColumnName=%s)", name), hr);
            return value;
        }
    }
};

} // namespace appfw::db
