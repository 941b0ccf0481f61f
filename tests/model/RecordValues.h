/*
 * Builds predictable test values from a variant number and a property identifier, writes them into
 * a record, and turns a record into text so that two can be compared. FillRecord walks the table's
 * columns and lets the column kind choose which RecordValues method supplies the value;
 * DescribeRecord walks the same kind of table and reads the values back. Neither checks a result
 * code, so a refused write shows up only as a difference in the text.
 */
#pragma once

#include <string>

#include "Repository/Proxy/ProxyTable.h"

// Distinct test values for every property of a record, derived from the
// property's identifier, so that a value read back names the property it came from.
struct RecordValues
{
    explicit RecordValues(int variant) : m_variant(variant) {}

    // Variant 2 with id 5 gives 20000000005, which does not fit 32 bits, so a value cut to an int
    // on the way comes back changed.
    long long Integer64(int id) const { return 10000000000LL * m_variant + id; }
    int Integer32(int id) const { return 1000 * m_variant + id; }
    // The remainder keeps the value in 0 to 2. For one id, variants 1 and 2 always differ: id 4
    // gives 2, then 0.
    int Status(int id) const { return (id + m_variant) % 3; }
    bool Flag(int id) const { return (id + m_variant) % 2 == 0; }
    // Starts above the largest signed 32-bit value. id * m_variant must stay below 294967296, or
    // the sum wraps round.
    unsigned int Unsigned(int id) const { return 4000000000u + static_cast<unsigned int>(id * m_variant); }
    Trellick::Model::DateTimeOffset Date(int id) const { return {2000 + m_variant, 3, 5, 7, 8, id % 60, 0}; }
    std::string Text(int id) const
    {
        // Quotes, a backslash, a percent sign, non-ASCII letters and control characters show up
        // text that is escaped or converted wrongly. Id 3 with variant 1 takes index 4 and ends in
        // " #3/1".
        static const char* const texts[] = {"O'Brien", "don't", "back\\slash", "100% \"sure\"", "Ünïcødé 日本語",
                                            "x'); DROP TABLE Shot; --", "tab\tand\nnewline"};
        return std::string(texts[(id + m_variant) % 7]) + " #" + std::to_string(id) + "/" + std::to_string(m_variant);
    }

    int m_variant;
};

// Sets every property of the record but Id to the values of the variant.
inline void FillRecord(Trellick::Model::Repository::IRepositoryData* pRecord,
                       const Trellick::Model::Repository::ProxyTable& table, const RecordValues& values)
{
    using Trellick::Model::Repository::ColumnKind;
    for (const auto& column : table.columns)
    {
        const int k = column.id;
        if (k == 1)
            continue;
        switch (column.kind)
        {
        case ColumnKind::Integer64:
        {
            const long long value = values.Integer64(k);
            pRecord->SetPropertyValue(k, &value, sizeof(value));
            break;
        }
        case ColumnKind::Integer32:
        case ColumnKind::Status:
        {
            const int value = column.kind == ColumnKind::Status ? values.Status(k) : values.Integer32(k);
            pRecord->SetPropertyValue(k, &value, sizeof(value));
            break;
        }
        case ColumnKind::Flag:
        case ColumnKind::Bool:
        {
            const bool value = values.Flag(k);
            pRecord->SetPropertyValue(k, &value, sizeof(value));
            break;
        }
        case ColumnKind::UnsignedText:
        {
            const unsigned int value = values.Unsigned(k);
            pRecord->SetPropertyValue(k, &value, sizeof(value));
            break;
        }
        case ColumnKind::Text:
            // The 1 is not a length: the text runs to its terminator, and the size only has to be
            // non-zero.
            pRecord->SetPropertyValue(k, values.Text(k).c_str(), 1);
            break;
        case ColumnKind::Date:
        {
            const Trellick::Model::DateTimeOffset value = values.Date(k);
            pRecord->SetPropertyValue(k, &value, sizeof(value));
            break;
        }
        }
    }
}

// Every property of the record as text, in identifier order, for comparisons.
inline std::string DescribeRecord(Trellick::Model::Repository::IRepositoryData* pRecord,
                                  const Trellick::Model::Repository::ProxyTable& table, int firstId = 1)
{
    std::string text;
    for (const auto& column : table.columns)
    {
        // A firstId of 2 leaves out the Id, so records stored under different Ids can still
        // compare equal.
        if (column.id < firstId)
            continue;
        int needed = 0;
        // With no buffer the call only reports the size, which for text includes the terminator.
        pRecord->GetPropertyValue(column.id, nullptr, 0, &needed);
        std::string value(static_cast<size_t>(needed), '\0');
        pRecord->GetPropertyValue(column.id, &value[0], needed, nullptr);
        // Drops the counted terminator: "hello" reports 6 and keeps 5 characters. Empty text
        // reports 1, so the subtraction holds.
        if (column.kind == Trellick::Model::Repository::ColumnKind::Text)
            value.resize(value.size() - 1);
        else
        {
            std::string bytes;
            // Unsigned, so that bytes above 127 do not print as negative numbers. An int 7 on a
            // little-endian machine becomes "7.0.0.0.".
            for (unsigned char c : value)
                bytes += std::to_string(c) + ".";
            value = bytes;
        }
        text += std::string(column.name) + "=" + value + "\n";
    }
    return text;
}
