/*
 * Gives the shot list tests a shared base and a second view of the expected data. The free
 * functions read the simulated service's dataset.json directly, so what a walk wrote to the
 * database can be compared with its source. The fixture scripts downloads, looks up entries as the
 * service lists them, counts log lines to learn when a walk has ended, and compares the Shot,
 * Metadata and Clip rows with the data set. Tests usually configure the manager, run walks, then
 * call ExpectRegistered.
 */
#pragma once

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "DownloadManagerFixture.h"
#include "OwnSimulatedService.h"
#include "Trellick/SDK/IDataElementList.h"
#include "Trellick/SDK/IShotEntryElement.h"

namespace ShotListSyncTesting {

using namespace DownloadManagerTesting;
using appfw::net::HttpRequestType;

// Reads the file afresh at each call. A file that cannot be opened or parsed gives an empty array.
inline QJsonArray DatasetShots()
{
    QFile file(QString::fromStdString(SimulatedService::DataDir() + "/dataset.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object().value("shots").toArray();
}

// A JSON null or a number becomes an empty string, so a null author is expected as "" in the row;
// numbers are read with toInt instead.
inline std::string Utf8(const QJsonValue& value)
{
    return value.toString().toStdString();
}

// The shot monitor's registration against the simulated service.
class ShotListSyncTest : public DownloadManagerFixture
{
protected:
    // Scripted downloads that only record the clip as downloaded.
    void UseInstantDownloads()
    {
        m_pManager->SetScript([](ScriptedClipDownloader& downloader) {
            if (!downloader.Identify())
                return MODEL_E_NOT_FOUND;
            downloader.MarkDownloaded(10);
            return S_OK;
        });
    }


    // The service's entry of a shot, as a walk reads it.
    ComPtr<Trellick::SDK::IShotEntryElement> ListedEntry(int number)
    {
        // The checks here are EXPECT, because ASSERT cannot be used in a function that returns a
        // value. A failed call leaves the list empty and the result null, which the caller has to
        // test.
        ComPtr<Trellick::SDK::IDataElementList> shots;
        EXPECT_TRUE(SUCCEEDED(LoggedInWebService(m_url)->GetShotList(
            1, 0, nullptr, nullptr, nullptr, nullptr, nullptr, Trellick::SDK::SortItem::None,
            Trellick::SDK::SortOrder::None, nullptr, nullptr, &shots, nullptr)));
        for (int i = 0; shots && i < shots->GetElementCount(); ++i)
        {
            ComPtr<Trellick::SDK::IShotEntryElement> entry;
            shots->GetElement(i)->QueryInterface(Trellick::SDK::IID_IShotEntryElement,
                                                 reinterpret_cast<void**>(&entry));
            if (entry && std::to_string(number) == entry->GetTitle())
                return entry;
        }
        return ComPtr<Trellick::SDK::IShotEntryElement>();
    }

    void ForgetRows()
    {
        // Clip and Metadata rows carry a ShotID, so they go before the Shot rows they refer to.
        for (const char* sql : {"DELETE FROM Clip", "DELETE FROM Metadata", "DELETE FROM Shot"})
            ASSERT_EQ(S_OK, m_database->ExecuteNonQuery(sql, nullptr));
    }

    int CountLogs(const std::string& text)
    {
        int count = 0;
        for (const auto& line : m_pLog->Lines())
            count += line.message.find(text) != std::string::npos ? 1 : 0;
        return count;
    }

    // A walk on a busy machine takes seconds: a few of them get minutes.
    bool WaitForFinishedWalks(int walks)
    {
        // The count covers the whole log, not the walks since this call: after one finished walk,
        // asking for 3 waits for two more.
        return WaitFor(
            [&] {
                int finished = 0;
                for (const auto& line : m_pLog->Lines())
                    finished += line.message == "Finish update shot list." ? 1 : 0;
                return finished >= walks;
            },
            std::chrono::minutes(2));
    }

    // Every data set shot has its rows as the service describes it.
    void ExpectRegistered(const QJsonArray& shots)
    {
        // A failed ASSERT leaves this helper but not the calling test, so the shots after it go
        // unchecked.
        for (const QJsonValue& value : shots)
        {
            const QJsonObject data = value.toObject();
            const int number = data.value("number").toInt();
            SCOPED_TRACE(number);
            auto shot = ShotByNumber(number);
            ASSERT_TRUE(shot);
            EXPECT_EQ(m_url + "Shots/" + std::to_string(number), shot->Name());
            EXPECT_EQ(!data.value("published").isNull(), shot->Published());
            EXPECT_EQ(Utf8(data.value("global_shot_id")), shot->GlobalShotID());
            EXPECT_NE(0, shot->CreateDateAndTime().year);
            EXPECT_EQ(ShotStatus::None, shot->Status());

            ComPtr<IProxyMetadata> metadata;
            ASSERT_EQ(S_OK, m_repository->GetMetadata(shot->Id(), &metadata));
            EXPECT_EQ(Utf8(data.value("author")), metadata->Author());

            const QJsonArray clipData = data.value("clips").toArray();
            EXPECT_EQ(Utf8(clipData[0].toObject().value("meta").toObject().value("ModelName")),
                      metadata->DeviceModelName());
            const auto clips = Clips(shot->Id());
            ASSERT_EQ(static_cast<size_t>(clipData.size()), clips.size());
            // The rows must come back in the order of the data set's clips, since position i is
            // compared with both the entry and the stored index. The last clip of a chain has a
            // null "next", expected as an empty id.
            for (int i = 0; i < clipData.size(); ++i)
            {
                const QJsonObject clip = clipData[i].toObject();
                EXPECT_EQ(m_url + "Clips/" + std::to_string(clip.value("number").toInt()), clips[i]->Name());
                EXPECT_EQ(i, clips[i]->Index());
                EXPECT_EQ(Utf8(clip.value("name")), clips[i]->ClipName());
                EXPECT_EQ(Utf8(clip.value("global_clip_id")), clips[i]->GlobalClipID());
                const QJsonValue next = clip.value("next");
                EXPECT_EQ(next.isNull() ? std::string() : Utf8(next.toObject().value("gid")),
                          clips[i]->NextGlobalClipID());
                EXPECT_EQ(ClipStatus::None, clips[i]->Status());
            }
        }
    }
};

} // namespace ShotListSyncTesting
