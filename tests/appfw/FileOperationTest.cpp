/*
 * Runs the file operations against real files in a temporary directory that is created for each
 * test and removed with it. Path turns a short name into a full UTF-8 path, while Write and Read
 * touch the files through Qt directly, so results are checked without the code under test. S_OK
 * means that something was done or found, and S_FALSE mostly that nothing had to be done.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "appfw/AppFramework.h"
#include "appfw/io/IFileOperation.h"
#include "comptr.h"

using appfw::io::IFileOperation;

namespace {

class FileOperationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion works here, unlike in a constructor, and keeps the test body from
        // running without a directory.
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_EQ(AppFramework_CreateInstance(appfw::io::CLSID_QtFileOperation, appfw::io::IID_IFileOperation,
                                              reinterpret_cast<void**>(&m_files)),
                  S_OK);
    }

    std::string Path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)).toStdString(); }

    void Write(const char* name, const char* content) const
    {
        // The QFile closes and flushes when this helper returns, so the content is on disk before
        // the next operation. A failed assertion leaves only this helper, not the test.
        QFile file(QString::fromStdString(Path(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray Read(const char* name) const
    {
        QFile file(QString::fromStdString(Path(name)));
        // The marker tells a missing file from an empty one, which reads as an empty array.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir m_dir;
    ComPtr<IFileOperation> m_files;
};

TEST_F(FileOperationTest, EveryOperationChecksItsPath)
{
    using Operation = HRESULT (IFileOperation::*)(const char*);
    // The operations share one signature, so member pointers can run the same two checks on each
    // of them.
    const Operation operations[] = {&IFileOperation::CreateFile,      &IFileOperation::DeleteFile,
                                    &IFileOperation::IsExistFile,     &IFileOperation::CreateDirectory,
                                    &IFileOperation::RemoveDirectory, &IFileOperation::IsExistDirectory};
    for (Operation operation : operations)
    {
        EXPECT_EQ((m_files.Get()->*operation)(nullptr), E_POINTER);
        EXPECT_EQ((m_files.Get()->*operation)(""), E_INVALIDARG);
    }
}

TEST_F(FileOperationTest, CreateFileLeavesWhatExists)
{
    EXPECT_EQ(m_files->CreateFile(Path("new.txt").c_str()), S_OK);
    EXPECT_EQ(Read("new.txt"), QByteArray());

    Write("kept.txt", "content");
    // The existing file is neither truncated nor replaced.
    EXPECT_EQ(m_files->CreateFile(Path("kept.txt").c_str()), S_FALSE);
    EXPECT_EQ(Read("kept.txt"), QByteArray("content"));

    ASSERT_TRUE(QDir(m_dir.path()).mkdir("dir"));
    // A directory with that name counts as existing too, so S_FALSE does not promise a file.
    EXPECT_EQ(m_files->CreateFile(Path("dir").c_str()), S_FALSE);

    // Missing parent directories are not created, in contrast to CreateDirectory.
    EXPECT_EQ(m_files->CreateFile(Path("missing/new.txt").c_str()), E_FAIL);
}

TEST_F(FileOperationTest, DeleteFile)
{
    Write("old.txt", "x");
    EXPECT_EQ(m_files->DeleteFile(Path("old.txt").c_str()), S_OK);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("old.txt"))));
    EXPECT_EQ(m_files->DeleteFile(Path("old.txt").c_str()), S_FALSE);

    ASSERT_TRUE(QDir(m_dir.path()).mkdir("dir"));
    // A directory is refused with a failure and stays, while a missing file is merely S_FALSE.
    EXPECT_EQ(m_files->DeleteFile(Path("dir").c_str()), E_FAIL);
    EXPECT_TRUE(QDir(QString::fromStdString(Path("dir"))).exists());
}

TEST_F(FileOperationTest, CreateDirectoryMakesEveryMissingParent)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("a"));
    // "a" exists already; "b" and "c" have to be made in one call.
    EXPECT_EQ(m_files->CreateDirectory(Path("a/b/c").c_str()), S_OK);
    EXPECT_TRUE(QDir(QString::fromStdString(Path("a/b/c"))).exists());
    EXPECT_EQ(m_files->CreateDirectory(Path("a/b/c").c_str()), S_FALSE);

    Write("file", "x");
    // A file in the way also gives S_FALSE and keeps its content. A caller that needs a directory
    // must ask IsExistDirectory afterwards.
    EXPECT_EQ(m_files->CreateDirectory(Path("file").c_str()), S_FALSE);
    EXPECT_EQ(Read("file"), QByteArray("x"));
}

TEST_F(FileOperationTest, RemoveDirectoryRemovesEverythingInIt)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("tree/sub/deeper"));
    Write("tree/top.txt", "x");
    // A listing that leaves out dot files would miss this one, and the directory could then not be
    // removed.
    Write("tree/sub/deeper/.hidden", "x");
    EXPECT_EQ(m_files->RemoveDirectory(Path("tree").c_str()), S_OK);
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("tree"))));

    EXPECT_EQ(m_files->RemoveDirectory(Path("tree").c_str()), S_FALSE);
    Write("file", "x");
    // A plain file is not removed and reported like a missing directory.
    EXPECT_EQ(m_files->RemoveDirectory(Path("file").c_str()), S_FALSE);
    EXPECT_EQ(Read("file"), QByteArray("x"));
}

TEST_F(FileOperationTest, RemoveDirectoryOnALinkRemovesOnlyTheLink)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("target"));
    Write("target/precious.txt", "keep");
    // Following the link while deleting would destroy files outside the tree that the caller
    // named.
    ASSERT_TRUE(QFile::link(QString::fromStdString(Path("target")), QString::fromStdString(Path("link"))));

    EXPECT_EQ(m_files->RemoveDirectory(Path("link").c_str()), S_OK);
    // isSymLink looks at the link itself, whereas exists would follow it to the target.
    EXPECT_FALSE(QFileInfo(QString::fromStdString(Path("link"))).isSymLink());
    EXPECT_EQ(Read("target/precious.txt"), QByteArray("keep"));
}

TEST_F(FileOperationTest, ExistenceTestsAnswerDifferently)
{
    Write("file", "x");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("dir"));
    struct Case
    {
        const char* name;
        HRESULT file;
        // IsExistFile says S_OK for a directory as well and E_FAIL for a missing name;
        // IsExistDirectory says S_FALSE for both a file and a missing name. S_FALSE is a success
        // code, so callers must compare with S_OK.
        HRESULT directory;
    } cases[] = {{"file", S_OK, S_FALSE}, {"dir", S_OK, S_OK}, {"missing", E_FAIL, S_FALSE}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(m_files->IsExistFile(Path(c.name).c_str()), c.file) << c.name;
        EXPECT_EQ(m_files->IsExistDirectory(Path(c.name).c_str()), c.directory) << c.name;
    }
}

TEST_F(FileOperationTest, PathsAreUtf8)
{
    // The path is passed as UTF-8 bytes and looked up again through a QString, so reading it in
    // another encoding would create a differently named directory.
    const std::string path = Path("Grüße 東京");
    EXPECT_EQ(m_files->CreateDirectory(path.c_str()), S_OK);
    EXPECT_TRUE(QDir(m_dir.filePath(QStringLiteral("Grüße 東京"))).exists());
}

} // namespace
