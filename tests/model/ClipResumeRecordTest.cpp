#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "Service/Download/ResumeRecord.h"

using Trellick::Model::Service::ResumeRecord;

namespace {

// The record of a clip's partly downloaded video names the version of the
// bytes of one file: it is not taken for another file, and an empty validator
// or resume directory keeps nothing.
TEST(ClipResumeRecordTest, NamesTheVersionOfOneFileOnly)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const std::string directory = root.filePath("resume").toStdString();
    const std::string video = "/downloads/original/CONTENTS/PROXY/A001C001.MP4";

    const ResumeRecord record(directory, 7);
    EXPECT_EQ("", record.Load(video)) << "no record yet";
    ASSERT_TRUE(record.Save(video, "\"5f-1\""));
    EXPECT_EQ("\"5f-1\"", record.Load(video));
    EXPECT_EQ("\"5f-1\"", ResumeRecord(directory, 7).Load(video)) << "another run reads it";
    EXPECT_EQ("", ResumeRecord(directory, 8).Load(video)) << "another clip's";
    EXPECT_EQ("", record.Load("/downloads/original/CONTENTS/PROXY/A001C001_5001.MP4")) << "another file's";

    ASSERT_TRUE(record.Save(video, "Tue, 05 Mar 2024 08:00:00 GMT"));
    EXPECT_EQ("Tue, 05 Mar 2024 08:00:00 GMT", record.Load(video));
    EXPECT_FALSE(record.Save(video, "")) << "an unknown version";
    EXPECT_EQ("", record.Load(video));
    EXPECT_FALSE(record.Save(video, "\"a\"\n/other\n")) << "a value that would make another record";
    EXPECT_TRUE(QDir(QString::fromStdString(directory)).isEmpty());

    ASSERT_TRUE(record.Save(video, "\"5f-1\""));
    record.Remove();
    EXPECT_EQ("", record.Load(video));

    const ResumeRecord none("", 7);
    EXPECT_FALSE(none.Save(video, "\"5f-1\""));
    EXPECT_EQ("", none.Load(video));
}

} // namespace
