/*
 * Builds a statement piece by piece and runs it with its values bound separately. Each value
 * appended adds one '?' to the text and one entry to m_values, so the nth placeholder belongs to
 * the nth value.
 */
#include "Repository/Base/SqlStatement.h"

namespace Trellick::Model::Repository {

SqlStatement& SqlStatement::Append(const char* text)
{
    // A bare '?' in this text would shift the values of the placeholders after it.
    m_text += text;
    return *this;
}

SqlStatement& SqlStatement::AppendInteger(long long value)
{
    // Append("Id=") and then AppendInteger(5) give the text "Id=?" and one value, 5.
    m_text += '?';
    m_values.push_back({false, value, std::string()});
    return *this;
}

SqlStatement& SqlStatement::AppendText(std::string value)
{
    m_text += '?';
    m_values.push_back({true, 0, std::move(value)});
    return *this;
}

std::vector<appfw::db::BoundValue> SqlStatement::GetBoundValues() const
{
    std::vector<appfw::db::BoundValue> values;
    values.reserve(m_values.size());
    // Goes by reference because Text gets a pointer into the stored string; a copy would die with
    // each turn.
    for (const Value& value : m_values)
        values.push_back(value.isText ? appfw::db::BoundValue::Text(value.text.c_str())
                                      : appfw::db::BoundValue::Integer(value.integer));
    return values;
}

HRESULT SqlStatement::ExecuteNonQuery(appfw::db::IDatabase* pDatabase) const
{
    const std::vector<appfw::db::BoundValue> values = GetBoundValues();
    return pDatabase->ExecuteNonQueryWithValues(m_text.c_str(), values.data(), static_cast<int>(values.size()),
                                                nullptr);
}

HRESULT SqlStatement::ExecuteQuery(appfw::db::IDatabase* pDatabase, appfw::db::IQueryResult** ppResult) const
{
    const std::vector<appfw::db::BoundValue> values = GetBoundValues();
    return pDatabase->ExecuteQueryWithValues(m_text.c_str(), values.data(), static_cast<int>(values.size()),
                                             ppResult);
}

} // namespace Trellick::Model::Repository
