#pragma once

#include <string>
#include <vector>

#include "appfw/db/BoundValue.h"
#include "appfw/db/IDatabase.h"

namespace Trellick::Model::Repository {

// A statement text with "?" placeholders and the values bound to them, in order.
// Values never become part of the text.
class SqlStatement
{
public:
    SqlStatement() = default;
    explicit SqlStatement(const char* text) : m_text(text) {}

    // Appends SQL text as it is.
    SqlStatement& Append(const char* text);
    // Appends a placeholder bound to the value.
    SqlStatement& AppendInteger(long long value);
    SqlStatement& AppendText(std::string value);

    const std::string& GetText() const { return m_text; }

    HRESULT ExecuteNonQuery(appfw::db::IDatabase* pDatabase) const;
    HRESULT ExecuteQuery(appfw::db::IDatabase* pDatabase, appfw::db::IQueryResult** ppResult) const;

private:
    struct Value
    {
        bool isText;
        long long integer;
        std::string text;
    };

    std::vector<appfw::db::BoundValue> GetBoundValues() const;

    std::string m_text;
    std::vector<Value> m_values;
};

} // namespace Trellick::Model::Repository
