// The local leaderboard file: best scores kept, ties ranked "1224", pages cut as the game expects, bad files survived.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "services/LeaderboardFile.h"
#include "services/LocalGameService.h"

namespace {

// Tests the leaderboard kept in a JSON file at two levels: LeaderboardFile, which holds, ranks and
// saves the rows, and LocalGameService, which adds sign-in, score posts and paged loads on top.
// Make builds a service for a given player, SignIn must come before posts and loads can succeed,
// and Into copies a load's answer into a Page. Tests set up the file through Seed, or write it by
// hand to see how foreign or damaged content is treated. The last test has several processes post
// to the same file.
class LocalGameServiceTest : public testsupport::EngineFixture {
protected:
    std::string Path() const { return engine::Paths::PersistentDataPath() + "/leaderboard.json"; }
    LocalGameService Make(const std::string& player = "me", const std::string& name = "Mina", bool decline = false) {
        LocalGameService::Config c;
        c.filePath = Path();
        c.leaderboardId = "COMPETITION";
        c.playerId = player;
        c.playerName = name;
        c.declineSignIn = decline;
        // Each reading is one later than the last, starting at 101, so no two readings are equal.
        // The lambda holds the fixture's address, so a service must not outlive the test.
        c.clock = [this] { return ++clock; };
        return LocalGameService(std::move(c));
    }
    static void SignIn(LocalGameService& s) {
        // A failed ASSERT leaves only this callback, not the calling test, which goes on with the
        // failure recorded.
        s.AuthenticateLocalUser([](bool ok, const std::string&) { ASSERT_TRUE(ok); });
    }
    struct Page {
        std::optional<std::vector<GameScore>> scores;
        std::optional<GameScore> mine;
        std::string error;
    };
    static ScoresLoaded Into(Page& p) {
        // The page is captured by reference and overwritten by each answer, not appended to, so it
        // must still exist when the load answers.
        return [&p](const auto& scores, const auto& mine, const std::string& error) {
            p.scores = scores;
            p.mine = mine;
            p.error = error;
        };
    }
    void Seed(int n) {
        LeaderboardFile f(Path(), "COMPETITION");
        // Row i scores 1000 - i and so has rank i + 1: p0 has 1000 and rank 1, p14 has 986 and
        // rank 15.
        for (int i = 0; i < n; ++i) f.Post("p" + std::to_string(i), "P" + std::to_string(i), 1000 - i, i);
        ASSERT_TRUE(f.Save());
    }
    int64_t clock = 100;
};

TEST(LeaderboardFileTest, TiesShareARankAndTheNextRankSkipsTheSharedPlaces) {
    LeaderboardFile f;
    struct Row {
        const char* id;
        int64_t score;
    };
    for (Row r : {Row{"a", 50}, Row{"b", 80}, Row{"c", 80}, Row{"d", 100}, Row{"e", 50}, Row{"f", 10}})
        f.Post(r.id, r.id, r.score, 0);
    std::vector<int> ranks;
    std::vector<int64_t> values;
    for (const GameScore& s : f.Ranked()) {
        ranks.push_back(s.rank);
        values.push_back(s.value);
    }
    EXPECT_EQ(values, (std::vector<int64_t>{100, 80, 80, 50, 50, 10}));
    // A rank is one more than the number of strictly higher scores: both 80s have one above them
    // and get 2, both 50s have three above them and get 4, and the 10 has five and gets 6.
    EXPECT_EQ(ranks, (std::vector<int>{1, 2, 2, 4, 4, 6}));
}

TEST(LeaderboardFileTest, AmongEqualScoresWhoReachedItFirstIsListedFirst) {
    LeaderboardFile f;
    // The row with the later time, 20, is posted first, so the order checked below can only come
    // from the times and not from the order of posting.
    f.Post("late", "late", 70, 20);
    f.Post("early", "early", 70, 10);
    auto rows = f.Ranked();
    EXPECT_EQ(rows[0].user.identifier, "early");
    EXPECT_EQ(rows[1].user.identifier, "late");
    EXPECT_EQ(rows[0].rank, rows[1].rank);
}

TEST(LeaderboardFileTest, FormatsScoresWithThousandsSeparators) {
    EXPECT_EQ(LeaderboardFile::FormatScore(0), "0");
    EXPECT_EQ(LeaderboardFile::FormatScore(999), "999");
    EXPECT_EQ(LeaderboardFile::FormatScore(1234567), "1,234,567");
    // The minus sign is kept out of the grouping of digits.
    EXPECT_EQ(LeaderboardFile::FormatScore(-1000), "-1,000");
}

TEST_F(LocalGameServiceTest, KeepsTheBestScoreAndTheLatestNameInTheFile) {
    auto s = Make();
    SignIn(s);
    // The lower scores 120 and 449 still report success; a post that does not beat the best is not
    // a failure.
    for (int64_t score : {300, 120, 450, 449}) s.ReportScore(score, "COMPETITION", [](bool ok, const std::string&) {
        EXPECT_TRUE(ok);
    });
    LeaderboardFile f(Path(), "COMPETITION");
    f.Load();
    ASSERT_EQ(f.entries.size(), 1u);
    EXPECT_EQ(f.entries[0].best, 450);
    EXPECT_EQ(f.entries[0].name, "Mina");

    // The same player identifier under a new name, on the same file. The score of 10 does not
    // replace 450, but the name is updated all the same.
    auto renamed = Make("me", "Mina K");
    SignIn(renamed);
    renamed.ReportScore(10, "COMPETITION", [](bool, const std::string&) {});
    f.Load();
    EXPECT_EQ(f.entries[0].best, 450);
    EXPECT_EQ(f.entries[0].name, "Mina K");
}

TEST_F(LocalGameServiceTest, TopPagesFollowOneAnotherAndEndShort) {
    Seed(45);
    auto s = Make();
    SignIn(s);
    auto lb = s.CreateLeaderboard("COMPETITION");
    ASSERT_TRUE(lb);
    lb->MaxResults = 20;
    Page p;
    lb->LoadTopScores(Into(p));
    ASSERT_TRUE(p.scores);
    EXPECT_EQ(p.scores->size(), 20u);
    EXPECT_EQ(p.scores->front().rank, 1);
    // The local player has posted nothing, so there is no own row to hand back with the page.
    EXPECT_FALSE(p.mine);
    lb->LoadMoreScores(Into(p));
    EXPECT_EQ(p.scores->front().rank, 21);
    lb->LoadMoreScores(Into(p));
    // 45 rows in pages of 20 leave 5 for the third page, with ranks 41 to 45.
    EXPECT_EQ(p.scores->size(), 5u);
    EXPECT_EQ(p.scores->back().rank, 45);
}

TEST_F(LocalGameServiceTest, ThePlayerCentredPageOfOneIsThePlayersOwnRow) {
    Seed(30);
    auto s = Make();
    SignIn(s);
    s.ReportScore(985, "COMPETITION", [](bool, const std::string&) {});  // between p14 (986) and p15 (985): ties p15
    auto lb = s.CreateLeaderboard("COMPETITION");
    lb->MaxResults = 1;
    Page p;
    lb->LoadPlayerCenteredScores(Into(p));
    ASSERT_TRUE(p.scores);
    ASSERT_EQ(p.scores->size(), 1u);
    ASSERT_TRUE(p.mine);
    // The fifteen rows p0 to p14 score higher than 985, so both the player and p15 have rank 16.
    EXPECT_EQ(p.mine->rank, 16);
    EXPECT_EQ((*p.scores)[0].rank, 16);
    EXPECT_EQ(p.mine->user.name, "Mina");
}

TEST_F(LocalGameServiceTest, UnknownLeaderboardsAndSignedOutLoadsAnswerAsTheServiceWould) {
    auto s = Make();
    // An unknown identifier gives a null pointer, so callers have to check before they load.
    EXPECT_EQ(s.CreateLeaderboard("OTHER"), nullptr);
    auto lb = s.CreateLeaderboard("COMPETITION");
    Page p;
    lb->LoadTopScores(Into(p));
    EXPECT_FALSE(p.scores);
    EXPECT_FALSE(p.error.empty());
    // It starts as true so that a callback that never runs fails the test just as a wrong answer
    // would.
    bool posted = true;
    s.ReportScore(10, "COMPETITION", [&](bool ok, const std::string&) { posted = ok; });
    EXPECT_FALSE(posted);
    // A refused post must not even create the file.
    EXPECT_FALSE(engine::FileExists(Path()));
}

TEST_F(LocalGameServiceTest, ADeclinedSignInLeavesThePlayerSignedOut) {
    auto s = Make("me", "Mina", true);
    bool result = true;
    std::string error;
    s.AuthenticateLocalUser([&](bool ok, const std::string& e) {
        result = ok;
        error = e;
    });
    EXPECT_FALSE(result);
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(s.IsLocalUserAuthenticated());
}

TEST_F(LocalGameServiceTest, AFileTheGameDidNotWriteIsLeftAloneAndScoresStayInMemory) {
    for (const char* foreign : {"{not json", "[1,2,3]", "{\"players\": 5}", "#!/bin/sh\necho notes\n"}) {
        ASSERT_TRUE(engine::WriteFileAtomic(Path(), foreign));
        int errors = engine::Log::Count(engine::LogType::Error);
        // A new service for each round keeps the score held in memory by the previous one from
        // showing up here.
        auto s = Make();
        SignIn(s);
        auto lb = s.CreateLeaderboard("COMPETITION");
        Page p;
        lb->LoadTopScores(Into(p));
        ASSERT_TRUE(p.scores) << foreign;
        // Unreadable content gives an empty list, not a missing one: the load itself counts as
        // successful, and the trouble shows only in the log.
        EXPECT_TRUE(p.scores->empty()) << foreign;
        EXPECT_GT(engine::Log::Count(engine::LogType::Error), errors) << foreign;
        bool posted = false;
        s.ReportScore(5, "COMPETITION", [&](bool ok, const std::string&) { posted = ok; });
        EXPECT_TRUE(posted) << foreign;
        // The score is served from memory, the file is exactly what it was.
        Page after;
        // The leaderboard object was made before the post and still shows the new score.
        lb->LoadTopScores(Into(after));
        ASSERT_TRUE(after.scores) << foreign;
        ASSERT_EQ(after.scores->size(), 1u) << foreign;
        EXPECT_EQ((*after.scores)[0].value, 5) << foreign;
        std::string text;
        ASSERT_TRUE(engine::ReadFile(Path(), text));
        EXPECT_EQ(text, foreign);
        std::filesystem::remove(Path());
    }
    // None of the foreign files may have been set aside under a new name either.
    for (auto& e : std::filesystem::directory_iterator(engine::Paths::PersistentDataPath()))
        EXPECT_FALSE(e.path().filename().string().starts_with("leaderboard.json.bad-")) << e.path();
}

TEST_F(LocalGameServiceTest, AFolderInPlaceOfTheFileIsLeftAloneAndScoresStayInMemory) {
    // A directory at the file's path can be neither read nor replaced as a file, so the service
    // has to carry on from memory.
    std::filesystem::create_directories(Path());
    auto s = Make();
    SignIn(s);
    bool posted = false;
    s.ReportScore(9, "COMPETITION", [&](bool ok, const std::string&) { posted = ok; });
    EXPECT_TRUE(posted);
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
    Page p;
    s.CreateLeaderboard("COMPETITION")->LoadTopScores(Into(p));
    ASSERT_TRUE(p.scores);
    ASSERT_EQ(p.scores->size(), 1u);
    EXPECT_EQ((*p.scores)[0].value, 9);
}

TEST_F(LocalGameServiceTest, RowsWithBadFieldsAreSkippedTheRestRead) {
    ASSERT_TRUE(engine::WriteFileAtomic(
        Path(), R"({"players":[{"id":"a","name":"A","best":5},{"id":3,"best":1},{"name":"x"},{"id":"a","best":9},{"id":"b","best":"7"},{"id":"c","best":2}]})"));
    LeaderboardFile f(Path(), "COMPETITION");
    f.Load();
    // Two of the six rows remain. Dropped are the numeric id, the row without an id, the second
    // "a", whose 9 does not replace the first one's 5, and the best score given as text.
    ASSERT_EQ(f.entries.size(), 2u);
    EXPECT_EQ(f.entries[0].id, "a");
    EXPECT_EQ(f.entries[0].best, 5);
    EXPECT_EQ(f.entries[1].id, "c");
}

TEST_F(LocalGameServiceTest, WithoutANameTheOperatingSystemUserNameIsUsed) {
    auto s = Make("me", "");
    // The space after the name makes the match cover the whole name and not just the beginning of
    // a longer one.
    EXPECT_NE(s.LocalUserDescription().find("Name=" + LocalGameService::OsUserName() + " "), std::string::npos);
    EXPECT_FALSE(LocalGameService::OsUserName().empty());
}

TEST_F(LocalGameServiceTest, GamesPostingToOneFileAtOnceLoseNoScore) {
    constexpr int kGames = 4, kPosts = 25;
    std::vector<pid_t> children;
    for (int g = 0; g < kGames; ++g) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Each game posts for players of its own; a lost read-modify-write would drop some of them.
            int failed = 0;
            for (int i = 0; i < kPosts; ++i) {
                auto s = Make("g" + std::to_string(g) + "-" + std::to_string(i));
                s.AuthenticateLocalUser([](bool, const std::string&) {});
                // Failures are counted and passed on through the exit status, because an assertion
                // that failed in the child would not be recorded in the parent's results.
                s.ReportScore(100 + i, "COMPETITION", [&](bool ok, const std::string&) { failed += ok ? 0 : 1; });
            }
            // _exit ends the child without running destructors or exit handlers, so it neither
            // cleans up the fixture it shares with the parent nor goes on to run further tests.
            _exit(failed == 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        // All children must have ended before the file is read, or the count could be taken too
        // early.
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    LeaderboardFile f(Path(), "COMPETITION");
    ASSERT_EQ(f.Load(), LeaderboardFile::LoadResult::Ok);
    // Four games with 25 players each make 100 rows; each post uses an identifier of its own, so a
    // lost update shows as a missing row.
    EXPECT_EQ(f.entries.size(), static_cast<size_t>(kGames * kPosts));
}

}  // namespace
