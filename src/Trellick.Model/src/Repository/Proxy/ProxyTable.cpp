/*
 * Describes the four tables as data and builds their INSERT and UPDATE statements from it. Each
 * description holds the table name, its columns in order (id, name, kind), the lowest column id an
 * update may write, the column that picks the row, and the text that ends an insert. BuildInsert
 * and BuildUpdate walk the columns and let AppendValue fetch each value from the record by column
 * id. ProxyRowReader uses the same lists for the opposite direction, so a change here affects both
 * reading and writing.
 */
#include "Repository/Proxy/ProxyTable.h"

#include <cstdio>

namespace Trellick::Model::Repository {

// The ids are also the property ids of the record, so they must stay in step with
// ProxyShotDataProperty. Updates may write from id 2 on, which keeps Id out of reach, and find the
// row by Id.
const ProxyTable ProxyTable::Shot = {
    "Shot",
    {
        {1, "Id", ColumnKind::Integer64},
        {2, "Name", ColumnKind::Text},
        {3, "CreateDateAndTime", ColumnKind::Date},
        {4, "Duration", ColumnKind::Integer64},
        {5, "Published", ColumnKind::Flag},
        {6, "EditUnitVal", ColumnKind::Integer32},
        {7, "EditUnitScale", ColumnKind::Integer32},
        {8, "GlobalClipID", ColumnKind::Text},
        {9, "GlobalShotID", ColumnKind::Text},
        {10, "Category", ColumnKind::Text},
        {11, "Format", ColumnKind::Text},
        {12, "VideoCodec", ColumnKind::Text},
        {13, "VideoBitrate", ColumnKind::Integer32},
        {14, "FrameRateVal", ColumnKind::Integer32},
        {15, "FrameRateScale", ColumnKind::Integer32},
        {16, "FrameRatePerFrame", ColumnKind::Integer32},
        {17, "DropFrameFlag", ColumnKind::Flag},
        {18, "Width", ColumnKind::Integer32},
        {19, "Height", ColumnKind::Integer32},
        {20, "AspectRatio", ColumnKind::Text},
        {21, "OnScreenTimecode", ColumnKind::Flag},
        {22, "AudioCodec", ColumnKind::Text},
        {23, "AudioBitrate", ColumnKind::Integer32},
        {24, "SamplingRate", ColumnKind::Integer32},
        {25, "Channels", ColumnKind::Integer32},
        {26, "Status", ColumnKind::Status},
        {27, "AssetPath", ColumnKind::Text},
        {28, "SuspendFlag", ColumnKind::Flag},
    },
    2,
    "Id",
    ");",
};

// Updates find the row by ShotID, yet may write from id 2 on, which includes ShotID itself. A full
// update thus stores the record's ShotID, and the record must hold the right one. SceneNumber and
// TakeNumber are numbers in the record but text in the table.
const ProxyTable ProxyTable::Metadata = {
    "Metadata",
    {
        {1, "Id", ColumnKind::Integer64},
        {2, "ShotID", ColumnKind::Integer64},
        {3, "CreateDate", ColumnKind::Text},
        {4, "Media", ColumnKind::Text},
        {5, "Author", ColumnKind::Text},
        {6, "ClipName", ColumnKind::Text},
        {7, "UserClipName", ColumnKind::Text},
        {8, "Duration", ColumnKind::Text},
        {9, "StartTimeCode", ColumnKind::Text},
        {10, "VideoCodec", ColumnKind::Text},
        {11, "VideoFrameRateVal", ColumnKind::Integer32},
        {12, "VideoFrameRateScale", ColumnKind::Integer32},
        {13, "VideoScanningMethod", ColumnKind::Integer32},
        {14, "VideoDropFrameFlag", ColumnKind::Flag},
        {15, "VideoAspectRatio", ColumnKind::Text},
        {16, "AudioSamplingRate", ColumnKind::Integer32},
        {17, "AudioBitPerSample", ColumnKind::Integer32},
        {18, "AudioChannels", ColumnKind::Integer32},
        {19, "DeviceManufacturer", ColumnKind::Text},
        {20, "DeviceModelName", ColumnKind::Text},
        {21, "DeviceSerialNumber", ColumnKind::Text},
        {22, "ShotMark", ColumnKind::Bool},
        {23, "Creator", ColumnKind::Text},
        {24, "Shooter", ColumnKind::Text},
        {25, "PlaceName", ColumnKind::Text},
        {26, "LocationLatitude", ColumnKind::Text},
        {27, "LocationLongitude", ColumnKind::Text},
        {28, "LocationAltitude", ColumnKind::Text},
        {29, "LocationSource", ColumnKind::Text},
        {30, "ProgramName", ColumnKind::Text},
        {31, "SceneNumber", ColumnKind::UnsignedText},
        {32, "TakeNumber", ColumnKind::UnsignedText},
        {33, "StoryID", ColumnKind::Text},
        {34, "Reporter", ColumnKind::Text},
        {35, "Purpose", ColumnKind::Text},
        {36, "Target", ColumnKind::Text},
        {37, "ProxyFormat", ColumnKind::Text},
        {38, "ProxyBitrate", ColumnKind::Text},
        {39, "LinkSource", ColumnKind::Text},
        {40, "Memo", ColumnKind::Text},
    },
    2,
    "ShotID",
    ");",
};

// Rows are updated by their own Id, since several clips can share a ShotID.
const ProxyTable ProxyTable::Clip = {
    "Clip",
    {
        {1, "Id", ColumnKind::Integer64},
        {2, "ShotID", ColumnKind::Integer64},
        {3, "Name", ColumnKind::Text},
        {4, "cIndex", ColumnKind::Integer32},
        {5, "ClipName", ColumnKind::Text},
        {6, "GlobalClipID", ColumnKind::Text},
        {7, "NextGlobalClipID", ColumnKind::Text},
        {8, "OffsetInShot", ColumnKind::Integer64},
        {9, "Duration", ColumnKind::Integer64},
        {10, "Status", ColumnKind::Status},
        {11, "ContentSize", ColumnKind::Integer64},
        {12, "DownloadSize", ColumnKind::Integer64},
        {13, "AssetPath", ColumnKind::Text},
    },
    2,
    "Id",
    ")",
};

// Updates start at id 3, so neither Id nor ShotID, by which the row is found, can be changed. This
// table has two Status columns; the reader's setStatus tells them apart by column id.
const ProxyTable ProxyTable::DownloadShot = {
    "DownloadShot",
    {
        {1, "Id", ColumnKind::Integer64},
        {2, "ShotID", ColumnKind::Integer64},
        {3, "Name", ColumnKind::Text},
        {4, "UploadDate", ColumnKind::Text},
        {5, "CreateDateAndTime", ColumnKind::Date},
        {6, "Duration", ColumnKind::Integer64},
        {7, "EditUnitVal", ColumnKind::Integer32},
        {8, "EditUnitScale", ColumnKind::Integer32},
        {9, "GlobalClipID", ColumnKind::Text},
        {10, "GlobalShotID", ColumnKind::Text},
        {11, "Category", ColumnKind::Text},
        {12, "Format", ColumnKind::Text},
        {13, "VideoCodec", ColumnKind::Text},
        {14, "VideoBitrate", ColumnKind::Integer32},
        {15, "FrameRateVal", ColumnKind::Integer32},
        {16, "FrameRateScale", ColumnKind::Integer32},
        {17, "FrameRatePerFrame", ColumnKind::Integer32},
        {18, "DropFrameFlag", ColumnKind::Flag},
        {19, "Width", ColumnKind::Integer32},
        {20, "Height", ColumnKind::Integer32},
        {21, "AspectRatio", ColumnKind::Text},
        {22, "OnScreenTimecode", ColumnKind::Flag},
        {23, "AudioCodec", ColumnKind::Text},
        {24, "AudioBitrate", ColumnKind::Integer32},
        {25, "SamplingRate", ColumnKind::Integer32},
        {26, "Channels", ColumnKind::Integer32},
        {27, "Status", ColumnKind::Status},
        {28, "TranscodeStatus", ColumnKind::Status},
        {29, "AssetPath", ColumnKind::Text},
        {30, "FileName", ColumnKind::Text},
        {31, "TranscodeFileName", ColumnKind::Text},
        {32, "TranscodeType", ColumnKind::Integer32},
        {33, "SuspendFlag", ColumnKind::Flag},
    },
    3,
    "ShotID",
    ");",
};
// Zero padding gives every part a fixed width, as in "2020-03-07 09:05:00", so for four-digit
// years the order of the texts is the order of the times. Nothing smaller than a second is
// written.
std::string ProxyTable::FormatDate(const DateTimeOffset& date)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", date.year, date.month, date.day, date.hour,
                  date.minute, date.second);
    return text;
}

HRESULT ProxyTable::BuildInsert(IRepositoryData* pRecord, SqlStatement& statement) const
{
    statement.Append("INSERT INTO ").Append(name).Append("(");
    // Starts at 1 to leave out the first column, which is Id in all four tables: the record's own
    // Id is not stored. The loop over the values must skip the same column, or names and values no
    // longer line up.
    for (size_t i = 1; i < columns.size(); ++i)
        statement.Append(i > 1 ? "," : "").Append(columns[i].name);
    statement.Append(")VALUES(");
    for (size_t i = 1; i < columns.size(); ++i)
    {
        statement.Append(i > 1 ? "," : "");
        const HRESULT hr = AppendValue(statement, pRecord, columns[i]);
        // The statement is left half built and must not be run; the same holds for failures in
        // BuildUpdate.
        if (FAILED(hr))
            return hr;
    }
    statement.Append(insertEnd);
    return S_OK;
}

// With key 7 and the ids 2 and 26, table Shot gives UPDATE Shot SET Name=...,Status=... WHERE
// Id=7, where the dots stand for the record's values.
HRESULT ProxyTable::BuildUpdate(long long key, IRepositoryData* pRecord, const int* pIds, int count,
                                SqlStatement& statement) const
{
    std::vector<int> ids;
    // No list, or an empty one, means every column that may be updated. A given list is used as it
    // stands, in its own order.
    if (pIds == nullptr || count < 1)
    {
        for (const ProxyColumn& column : columns)
            if (column.id >= firstUpdatable)
                ids.push_back(column.id);
    }
    else
    {
        ids.assign(pIds, pIds + count);
    }

    statement.Append("UPDATE ").Append(name).Append(" SET ");
    for (size_t i = 0; i < ids.size(); ++i)
    {
        const ProxyColumn* pColumn = FindUpdatable(ids[i]);
        // Refuses unknown ids and those below firstUpdatable, such as 1 for Id.
        if (pColumn == nullptr)
            return E_INVALIDARG;
        statement.Append(i > 0 ? "," : "").Append(pColumn->name).Append("=");
        const HRESULT hr = AppendValue(statement, pRecord, *pColumn);
        if (FAILED(hr))
            return hr;
    }
    statement.Append(" WHERE ").Append(keyColumn).Append("=").AppendInteger(key);
    return S_OK;
}

const ProxyColumn* ProxyTable::FindUpdatable(int id) const
{
    // Compares column ids, not places in the list, so firstUpdatable is an id as well.
    for (const ProxyColumn& column : columns)
        if (column.id == id && id >= firstUpdatable)
            return &column;
    return nullptr;
}

// Fetches one property with the type that fits the column's kind and appends it. A value is
// appended even when the fetch failed; callers must go by the returned code and drop the
// statement.
HRESULT ProxyTable::AppendValue(SqlStatement& statement, IRepositoryData* pRecord, const ProxyColumn& column) const
{
    HRESULT hr = S_OK;
    switch (column.kind)
    {
    case ColumnKind::Integer64:
    {
        long long value = 0;
        hr = pRecord->GetPropertyValue(column.id, &value, sizeof(value), nullptr);
        statement.AppendInteger(value);
        break;
    }
    case ColumnKind::Integer32:
    case ColumnKind::Status:
    {
        int32_t value = 0;
        hr = pRecord->GetPropertyValue(column.id, &value, sizeof(value), nullptr);
        statement.AppendInteger(value);
        break;
    }
    case ColumnKind::Flag:
    case ColumnKind::Bool:
    {
        bool value = false;
        hr = pRecord->GetPropertyValue(column.id, &value, sizeof(value), nullptr);
        // Both kinds of truth value are written as 1 or 0.
        statement.AppendInteger(value ? 1 : 0);
        break;
    }
    case ColumnKind::UnsignedText:
    {
        unsigned int value = 0;
        hr = pRecord->GetPropertyValue(column.id, &value, sizeof(value), nullptr);
        // Written as decimal text, 12 as "12", the form that ProxyRowReader parses back.
        statement.AppendText(std::to_string(value));
        break;
    }
    case ColumnKind::Date:
    {
        DateTimeOffset value{};
        hr = pRecord->GetPropertyValue(column.id, &value, sizeof(value), nullptr);
        statement.AppendText(FormatDate(value));
        break;
    }
    case ColumnKind::Text:
    {
        int needed = 0;
        // The first call passes no buffer and only asks for the size; the second fetches the text.
        hr = pRecord->GetPropertyValue(column.id, nullptr, 0, &needed);
        // At least one zero byte, so AppendText gets a valid empty text when the size is 0 or the
        // first call failed.
        std::vector<char> buffer(static_cast<size_t>(needed > 0 ? needed : 1), '\0');
        if (SUCCEEDED(hr))
            hr = pRecord->GetPropertyValue(column.id, buffer.data(), static_cast<int>(buffer.size()), nullptr);
        statement.AppendText(buffer.data());
        break;
    }
    }
    return hr;
}

} // namespace Trellick::Model::Repository
