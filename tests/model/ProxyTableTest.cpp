/*
 * Builds INSERT and UPDATE statements from freshly created row objects and compares only their SQL
 * text, so no database is opened and bound values go unchecked. Each build must return S_OK before
 * its text is looked at, since a failed ASSERT_EQ ends the test.
 */
#include <gtest/gtest.h>

#include "Repository/Proxy/ProxyClipData.h"
#include "Repository/Proxy/ProxyDownloadShotData.h"
#include "Repository/Proxy/ProxyShotData.h"
#include "Repository/Proxy/ProxyTable.h"
#include "comptr.h"

using namespace Trellick::Model::Repository;

// The statements keep their shape; every value is a placeholder.
TEST(ProxyTableTest, StatementShapes)
{
    ComPtr<IProxyClipData> clip(new ProxyClipData());
    SqlStatement insertClip;
    ASSERT_EQ(S_OK, ProxyTable::Clip.BuildInsert(clip, insertClip));
    EXPECT_EQ("INSERT INTO Clip(ShotID,Name,cIndex,ClipName,GlobalClipID,NextGlobalClipID,OffsetInShot,Duration,Status,"
              "ContentSize,DownloadSize,AssetPath)VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
              insertClip.GetText());

    // The order matters: SET follows the list, so 12 before 11 puts DownloadSize ahead of
    // ContentSize, the reverse of the INSERT order.
    const int clipList[] = {10, 12, 11};
    SqlStatement updateClip;
    ASSERT_EQ(S_OK, ProxyTable::Clip.BuildUpdate(3, clip, clipList, 3, updateClip));
    EXPECT_EQ("UPDATE Clip SET Status=?,DownloadSize=?,ContentSize=? WHERE Id=?", updateClip.GetText());

    ComPtr<IProxyShotData> shot(new ProxyShotData());
    const int shotList[] = {26, 28};
    SqlStatement updateShot;
    ASSERT_EQ(S_OK, ProxyTable::Shot.BuildUpdate(7, shot, shotList, 2, updateShot));
    EXPECT_EQ("UPDATE Shot SET Status=?,SuspendFlag=? WHERE Id=?", updateShot.GetText());
    SqlStatement insertShot;
    ASSERT_EQ(S_OK, ProxyTable::Shot.BuildInsert(shot, insertShot));
    EXPECT_EQ(0u, insertShot.GetText().find("INSERT INTO Shot(Name,CreateDateAndTime,Duration,"));
    // Unlike the Clip insert, this text ends in a semicolon.
    EXPECT_EQ(",?);", insertShot.GetText().substr(insertShot.GetText().size() - 4));

    // Without a list every updatable column is written; DownloadShot keeps its ShotID.
    ComPtr<IProxyDownloadShotData> downloadShot(new ProxyDownloadShotData());
    SqlStatement updateAll;
    ASSERT_EQ(S_OK, ProxyTable::DownloadShot.BuildUpdate(4, downloadShot, nullptr, 0, updateAll));
    EXPECT_EQ(0u, updateAll.GetText().find("UPDATE DownloadShot SET Name=?,UploadDate=?,CreateDateAndTime=?,"));
    // The leading comma keeps the search from matching the key in " WHERE ShotID=?".
    EXPECT_EQ(std::string::npos, updateAll.GetText().find(",ShotID="));
    // 29 is the length of the expected ending; adjust both together.
    EXPECT_EQ(",SuspendFlag=? WHERE ShotID=?", updateAll.GetText().substr(updateAll.GetText().size() - 29));
    // A quote would mean a text value was written into the statement as a literal.
    EXPECT_EQ(std::string::npos, updateAll.GetText().find('\''));
}
