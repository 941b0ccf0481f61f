#include "db/QtColumnIndex.h"

#include <cstring>

namespace appfw::db {

void QtColumnIndex::Use(const QSqlRecord& columns)
{
    m_next = 0;
    // The records compare their columns' names, tables and types.
    if (columns == m_columns)
        return;
    m_columns = columns;
    m_found.clear();
}

int QtColumnIndex::Find(const char* name)
{
    // A name qualified by its table is matched by the record's own rules,
    // which read the columns' tables.
    if (std::strchr(name, '.') != nullptr)
        return m_columns.indexOf(QString::fromUtf8(name));
    if (m_next < m_found.size() && m_found[m_next].first == name)
        return m_found[m_next++].second;
    for (size_t i = 0; i < m_found.size(); ++i)
    {
        if (m_found[i].first == name)
        {
            m_next = i + 1;
            return m_found[i].second;
        }
    }
    const int column = m_columns.indexOf(QString::fromUtf8(name));
    m_found.emplace_back(name, column);
    m_next = m_found.size();
    return column;
}

} // namespace appfw::db
