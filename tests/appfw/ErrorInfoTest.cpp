/*
 * Checks the error object that carries a source and an error text: its string getters, what counts
 * as an error, and the helper that turns it into a string. Most tests get a filled object from
 * MakeError, which goes through ErrorInfo::Report.
 */
#include <gtest/gtest.h>

#include <string>

#include "appfw/ErrorInfo.h"
#include "appfw/ErrorInfoHelper.h"
#include "comptr.h"

namespace {

ComPtr<appfw::IErrorInfo> MakeError(const char* source, const char* text)
{
    ComPtr<appfw::IErrorInfo> error;
    appfw::ErrorInfo::Report(&error, source, text);
    return error;
}

TEST(ErrorInfo, StringGetterConvention)
{
    auto error = MakeError("Op()", "fails");
    // With neither a buffer nor a length pointer there is nothing to answer into.
    EXPECT_EQ(error->GetError(nullptr, 0, nullptr), E_POINTER);

    int length = -1;
    ASSERT_EQ(error->GetError(nullptr, 0, &length), S_OK);
    EXPECT_EQ(length, 5);

    char buffer[8];
    std::memset(buffer, 'x', sizeof(buffer));
    // Four characters cannot hold "fails"; the call refuses without writing a shortened text.
    EXPECT_EQ(error->GetError(buffer, 4, &length), E_OUTOFMEMORY);
    EXPECT_EQ(buffer[0], 'x');

    length = 0;
    ASSERT_EQ(error->GetError(buffer, 5, &length), S_OK);
    EXPECT_STREQ(buffer, "fails");
    // Five characters and the terminator take indexes 0 to 5, so index 6 must be unchanged.
    EXPECT_EQ(buffer[6], 'x') << "wrote more than text and terminator";
    EXPECT_EQ(length, 5);
}

TEST(ErrorInfo, EmptySourceGivesOnlyTheTerminator)
{
    ComPtr<appfw::IErrorInfo> error;
    error.Attach(new appfw::ErrorInfo());
    // Gives the smart pointer a reference of its own to release, since Attach takes the raw
    // pointer over as it is.
    error->AddRef();
    int length = -1;
    ASSERT_EQ(error->GetSource(nullptr, 0, &length), S_OK);
    EXPECT_EQ(length, 0);
    char buffer[2] = {'x', 'x'};
    // Size 0 is enough for an empty text, but the terminator is still written, so the buffer needs
    // one byte.
    ASSERT_EQ(error->GetSource(buffer, 0, nullptr), S_OK);
    EXPECT_EQ(buffer[0], '\0');
    EXPECT_EQ(buffer[1], 'x');
}

TEST(ErrorInfo, HasErrorFollowsTheErrorTextOnly)
{
    auto error = MakeError("source only", nullptr);
    // A source alone is no error; null and empty error texts both clear one.
    EXPECT_EQ(error->HasError(), S_FALSE);
    error->SetError("x");
    EXPECT_EQ(error->HasError(), S_OK);
    error->SetError("");
    EXPECT_EQ(error->HasError(), S_FALSE);
    error->SetError("y");
    error->SetError(nullptr);
    EXPECT_EQ(error->HasError(), S_FALSE);
}

TEST(ErrorInfo, ReportWithoutOutParameterCreatesNothing)
{
    const int before = BaseObject::m_activeObjects.load();
    appfw::ErrorInfo::Report(nullptr, "s", "e");
    EXPECT_EQ(BaseObject::m_activeObjects.load(), before);
}

TEST(ErrorInfoHelper, ReadsTheErrorText)
{
    EXPECT_EQ(appfw::ErrorInfoHelper::GetError(MakeError("s", "[0xA0010102] Not open.")), "[0xA0010102] Not open.");
    EXPECT_EQ(appfw::ErrorInfoHelper::GetError(MakeError("s", "")), "");
}

} // namespace
