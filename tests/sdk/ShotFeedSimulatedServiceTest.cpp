/*
 * Runs GetShotList and GetShotNumber against a simulated web service and compares the replies with
 * the JSON data set behind it. SetUp() loads the shots of the data set, ReadDataSet() reads the
 * feed within their date range and requires that no error object comes back, and DataSetShot()
 * finds the expected values for a shot by its title. Expected counts are taken from the loaded
 * data.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "ErrorText.h"
#include "RealHttpClient.h"
#include "SimulatedService.h"
#include "SimulatedServiceTest.h"
#include "Trellick/SDK/IShotEntryElement.h"
#include "Trellick/SDK/IShotNumberElement.h"
#include "Trellick/SDK/IWebService.h"
#include "Trellick/SDK/TrellickSDK.h"

using namespace Trellick::SDK;

namespace {

// The shot feed through the real HTTP client against the simulated service.
// The tests read only the shots of the service's data set (uploaded from 1 to
// 8 March 2024), so shots that other tests add meanwhile do not disturb them.
class ShotFeedSimulatedServiceTest : public SimulatedServiceTest
{
protected:
    void SetUp() override
    {
        SimulatedServiceTest::SetUp();
        // A fatal assertion in the base class only leaves that class's SetUp(), so the failure has
        // to be looked for here before going on.
        if (HasFatalFailure())
            return;

        std::ifstream file(SimulatedService::DataDir() + "/dataset.json");
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        m_dataSet = QJsonDocument::fromJson(QByteArray::fromStdString(text)).object().value("shots").toArray();
        // A file that is missing or not JSON gives an empty array, which also fails here instead
        // of letting the tests run on no shots.
        ASSERT_GT(m_dataSet.size(), 20) << "the data set fills more than one page";
    }

    // The data set's shots, read with the given paging and sort order.
    HRESULT ReadDataSet(int firstPage, int maxPages, const char* user, SortItem item, SortOrder order,
                        ComPtr<IDataElementList>& list, bool* pHasNext = nullptr, int* pTotal = nullptr)
    {
        list.Reset();
        ComPtr<appfw::IErrorInfo> error;
        const HRESULT hr = m_pService->GetShotList(firstPage, maxPages, nullptr, &m_from, &m_to, user, nullptr, item,
                                                   order, pHasNext, pTotal, &list, &error);
        EXPECT_FALSE(error) << ErrorText::Error(error);
        return hr;
    }

    static ComPtr<IShotEntryElement> Shot(IDataElementList* pList, int index)
    {
        ComPtr<IShotEntryElement> shot;
        pList->GetElement(index)->QueryInterface(IID_IShotEntryElement, reinterpret_cast<void**>(&shot));
        return shot;
    }

    // A shot's title in the feed is its number in decimal, so the number is turned into text to
    // match. Without a match the object returned is empty, which a caller can test with isEmpty().
    QJsonObject DataSetShot(const std::string& title) const
    {
        for (const QJsonValue& shot : m_dataSet)
        {
            if (std::to_string(shot.toObject().value("number").toInt()) == title)
                return shot.toObject();
        }
        return QJsonObject();
    }

    const DateTimeOffset m_from = {2024, 1, 1, 0, 0, 0, 540};
    // Only the date goes into the request, so midnight at the start of 8 March still takes in the
    // shots of that day. The offset of 540 minutes is +09:00.
    const DateTimeOffset m_to = {2024, 3, 8, 0, 0, 0, 540};
    QJsonArray m_dataSet;
};

TEST_F(ShotFeedSimulatedServiceTest, ReadsEveryPageOfTheFeed)
{
    ComPtr<IDataElementList> list;
    bool hasNext = true;
    int total = 0;
    EXPECT_EQ(S_FALSE, ReadDataSet(0, 0, nullptr, SortItem::None, SortOrder::None, list, &hasNext, &total));
    ASSERT_TRUE(list);
    EXPECT_FALSE(hasNext);
    EXPECT_EQ(m_dataSet.size(), total);
    ASSERT_EQ(m_dataSet.size(), list->GetElementCount());

    // A set drops duplicates: if a shot came on two pages, the list could have the right length
    // but the set would be smaller at the end.
    std::set<std::string> titles;
    for (int i = 0; i < list->GetElementCount(); ++i)
    {
        auto shot = Shot(list, i);
        titles.insert(shot->GetTitle());
        const QJsonObject expected = DataSetShot(shot->GetTitle());
        ASSERT_FALSE(expected.isEmpty()) << shot->GetTitle();
        EXPECT_EQ(expected.value("author").toString().toStdString(), shot->GetAuthor()->GetName());
        EXPECT_EQ(expected.value("category").toString().toStdString(), shot->GetCategory()->GetTerm());
        EXPECT_EQ(2024, shot->GetUpdated()->year);
        EXPECT_EQ(540, shot->GetUpdated()->offset);
        EXPECT_NE(std::string(""), shot->GetIcon()->GetHref());
        // The content carries the document of the shot's first clip.
        IClipElement* pClip = shot->GetContent()->GetClip();
        ASSERT_NE(nullptr, pClip) << shot->GetTitle();
        const QJsonObject firstClip = expected.value("clips").toArray().at(0).toObject();
        EXPECT_EQ(firstClip.value("name").toString().toStdString(), pClip->GetClipName());
        EXPECT_EQ(firstClip.value("global_clip_id").toString().toStdString(), pClip->GetGlobalClipID());
    }
    EXPECT_EQ(static_cast<size_t>(m_dataSet.size()), titles.size());
}

TEST_F(ShotFeedSimulatedServiceTest, PageLimitsAndFirstPage)
{
    ComPtr<IDataElementList> list;
    bool hasNext = false;
    EXPECT_EQ(S_OK, ReadDataSet(1, 1, nullptr, SortItem::None, SortOrder::None, list, &hasNext));
    EXPECT_TRUE(hasNext);
    // The page size is the service's choice, so the count is kept and page 2 must hold the rest:
    // of 25 shots with 20 on page 1, for instance, 5.
    const int firstPageCount = list->GetElementCount();
    EXPECT_LT(firstPageCount, m_dataSet.size());

    // S_OK says that as many pages were read as asked for, not that more follow: page 2 is the
    // last and still gives it.
    EXPECT_EQ(S_OK, ReadDataSet(2, 1, nullptr, SortItem::None, SortOrder::None, list, &hasNext));
    EXPECT_FALSE(hasNext);
    EXPECT_EQ(m_dataSet.size() - firstPageCount, list->GetElementCount());

    // A page beyond the last answers an empty feed without a next link.
    EXPECT_EQ(S_FALSE, ReadDataSet(9, 3, nullptr, SortItem::None, SortOrder::None, list, &hasNext));
    EXPECT_FALSE(hasNext);
    EXPECT_EQ(0, list->GetElementCount());
}

TEST_F(ShotFeedSimulatedServiceTest, FiltersByUserAndSortsNewestFirst)
{
    const std::string author = "Zoë Brontë";
    int expected = 0;
    for (const QJsonValue& shot : m_dataSet)
        expected += shot.toObject().value("author").toString().toStdString() == author ? 1 : 0;
    // At least two shots are needed for the order check below to compare anything.
    ASSERT_GT(expected, 1);

    ComPtr<IDataElementList> list;
    EXPECT_EQ(S_FALSE, ReadDataSet(1, 0, author.c_str(), SortItem::Uploaded, SortOrder::Descending, list));
    ASSERT_EQ(expected, list->GetElementCount());
    // Sorts after a date text that begins with 2024, so the first shot passes. The comparison is
    // one of text and follows time as long as dates are written year first in one width.
    std::string previous = "9999";
    for (int i = 0; i < list->GetElementCount(); ++i)
    {
        auto shot = Shot(list, i);
        EXPECT_EQ(author, shot->GetAuthor()->GetName());
        const std::string uploaded = DataSetShot(shot->GetTitle()).value("uploaded").toString().toStdString();
        EXPECT_LE(uploaded, previous);
        previous = uploaded;
    }
}

TEST_F(ShotFeedSimulatedServiceTest, ShotNumberReadsTheCounts)
{
    ComPtr<IKeyValueCollection> query;
    ASSERT_EQ(S_OK, m_pService->CreateKeyValueCollection(&query));
    query->Add("fromdate", "20240101");
    query->Add("todate", "20240308");
    // The client does not send this key on, so the total is still that of the whole date range and
    // not limited to 1.
    query->Add("maximum", "1");
    ComPtr<IShotNumberElement> number;
    ComPtr<appfw::IErrorInfo> error;
    ASSERT_EQ(S_OK, m_pService->GetShotNumber(query, &number, &error)) << ErrorText::Error(error);
    EXPECT_EQ(m_dataSet.size(), number->GetTotal());
    EXPECT_EQ(1, number->GetStartIndex());
    EXPECT_GT(number->GetItemsPerPage(), 0);
}

TEST_F(ShotFeedSimulatedServiceTest, RefusedQueryFailsWithAnErrorObject)
{
    // The service answers 400 to a sort key it does not know; the client fails the send.
    ComPtr<IKeyValueCollection> query;
    ASSERT_EQ(S_OK, m_pService->CreateKeyValueCollection(&query));
    query->Add("item", "colour");
    ComPtr<IShotNumberElement> number;
    ComPtr<appfw::IErrorInfo> error;
    // The code depends on how the send failed, so it is only required not to be S_OK; the empty
    // element and the error source are checked exactly.
    EXPECT_NE(S_OK, m_pService->GetShotNumber(query, &number, &error));
    EXPECT_FALSE(number);
    EXPECT_EQ("WebService::GetShotNumber()", ErrorText::Source(error));
}

} // namespace
