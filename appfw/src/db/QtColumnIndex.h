#pragma once

#include <string>
#include <utility>
#include <vector>

#include <QSqlRecord>

namespace appfw::db {

// The columns that readers of a statement's results looked up by name, with
// the indexes found, kept with the statement for its next results: a reader
// that looks its columns up once per result then pays a comparison of names
// instead of a search. The indexes hold while a result has the columns that
// they were found in.
class QtColumnIndex
{
public:
    // Takes a result's columns: the indexes found so far are dropped when the
    // columns differ from those of the last result.
    void Use(const QSqlRecord& columns);
    // The index of the named column of the result taken last, as
    // QSqlRecord::indexOf finds it (without case, the first of a name); -1
    // when there is none.
    int Find(const char* name);

private:
    QSqlRecord m_columns;
    // Names as they were asked for, with their index, in the order asked.
    std::vector<std::pair<std::string, int>> m_found;
    // Where the next look-up is looked for first: readers ask in an order.
    size_t m_next = 0;
};

} // namespace appfw::db
