/*
 * Checks the call that reads the download state of many shots by name. AddShotWith stores shots
 * with a chosen status and suspend flag, and Read turns a list of names into the plain arrays the
 * call takes. The answers are matched to the names by position, so the tests cover order, repeated
 * and missing names, long lists and bad arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "ProxyDatabaseFixture.h"

using namespace Trellick::Model::Repository;

// The download state of many shots read by their names at once.
class ProxyRepositoryShotStatesTest : public ProxyDatabaseFixture
{
protected:
    long long AddShotWith(const std::string& name, ShotStatus status, bool suspended)
    {
        auto shot = NewShot(name.c_str());
        shot->SetCreateDateAndTime({2024, 1, 1, 0, 0, 0, 0});
        shot->SetStatus(status);
        shot->SetSuspendFlag(suspended);
        EXPECT_EQ(S_OK, m_repository->SetShot(shot));
        return shot->Id();
    }

    std::vector<ShotDownloadState> Read(const std::vector<std::string>& names, HRESULT expected = S_OK)
    {
        // The pointers borrow the texts of names, which must stay alive and unchanged until the
        // call returns.
        std::vector<const char*> texts;
        for (const std::string& name : names)
            texts.push_back(name.c_str());
        // Whatever the states held before is overwritten.
        std::vector<ShotDownloadState> states(names.size(), ShotDownloadState{true, ShotStatus::Error, true});
        // The call fills one state per name, so states has to be as long as texts. An empty list
        // passes a count of 0.
        EXPECT_EQ(expected, m_repository->GetShotDownloadStates(texts.data(), static_cast<int>(texts.size()),
                                                                 states.data()));
        return states;
    }
};

// Each name's row as GetShot reads it, in the order asked, a name asked twice
// answered twice, a missing row not found; names are values, not statement text.
TEST_F(ProxyRepositoryShotStatesTest, StatesOfTheNamedRowsInTheOrderAsked)
{
    AddShotWith("http://service/1", ShotStatus::None, false);
    AddShotWith("http://service/2", ShotStatus::Downloaded, false);
    AddShotWith("http://service/3", ShotStatus::None, true);
    AddShotWith("x' OR '1'='1", ShotStatus::Error, false);

    // The sixth name is stored and has to be found as it is. The last would match every row if it
    // were joined into the statement, yet it must come back as not found.
    const std::vector<ShotDownloadState> states =
        Read({"http://service/3", "http://service/9", "http://service/2", "http://service/1", "http://service/3",
              "x' OR '1'='1", "' OR 1=1 --"});
    // Each entry is found, status, suspended. For the two missing names the call must reset all
    // three, since Read filled them with true, Error and true.
    const std::vector<std::tuple<bool, ShotStatus, bool>> expected{
        {true, ShotStatus::None, true},      {false, ShotStatus::None, false}, {true, ShotStatus::Downloaded, false},
        {true, ShotStatus::None, false},     {true, ShotStatus::None, true},   {true, ShotStatus::Error, false},
        {false, ShotStatus::None, false}};
    ASSERT_EQ(expected.size(), states.size());
    for (size_t i = 0; i < states.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(std::get<0>(expected[i]), states[i].found);
        EXPECT_EQ(std::get<1>(expected[i]), states[i].status);
        EXPECT_EQ(std::get<2>(expected[i]), states[i].suspended);
    }
    EXPECT_TRUE(Read({}).empty());
}

// More names than one statement binds: every one is answered.
TEST_F(ProxyRepositoryShotStatesTest, ManyNamesAreReadInSeveralStatements)
{
    std::vector<std::string> names;
    // Names whose number divides by 3 are never stored: 401 are missing, 401 are Requested and 401
    // have the status None.
    for (int i = 0; i < 1203; ++i)
    {
        names.push_back("http://service/" + std::to_string(i));
        if (i % 3 != 0)
            AddShotWith(names.back(), i % 3 == 1 ? ShotStatus::Requested : ShotStatus::None, false);
    }
    const std::vector<ShotDownloadState> states = Read(names);
    for (int i = 0; i < 1203; ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(i % 3 != 0, states[i].found);
        // A missing shot also reads as None, so only found tells it from a stored shot with that
        // status.
        EXPECT_EQ(i % 3 == 1 ? ShotStatus::Requested : ShotStatus::None, states[i].status);
    }
}

TEST_F(ProxyRepositoryShotStatesTest, ArgumentFailures)
{
    ShotDownloadState state;
    // The null is the second entry, so a count of 1 does not reach it and a count of 2 does.
    const char* names[] = {"a", nullptr};
    EXPECT_EQ(E_INVALIDARG, m_repository->GetShotDownloadStates(names, -1, &state));
    EXPECT_EQ(E_POINTER, m_repository->GetShotDownloadStates(nullptr, 1, &state));
    EXPECT_EQ(E_POINTER, m_repository->GetShotDownloadStates(names, 1, nullptr));
    ShotDownloadState two[2];
    EXPECT_EQ(E_POINTER, m_repository->GetShotDownloadStates(names, 2, two));
    // With a count of 0 there is nothing to read or write, so null arrays are accepted.
    EXPECT_EQ(S_OK, m_repository->GetShotDownloadStates(nullptr, 0, nullptr));
}
