// The real game against a real server: two players' rank games on one board, a cloud copy that follows the
// player, the server going away mid-session (and the game being killed meanwhile), and a server that never answers.
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>

#include "OnlineFixture.h"

namespace online {
namespace {
namespace fs = std::filesystem;

const char* kRankAndList = "title\nrank\nleave\ntab rank\nwait 30\nexit\n";

int64_t RankResult(const std::string& out) {
    std::smatch m;
    static const std::regex result(R"(Autoplay rank result -> (\d+) points)");
    return std::regex_search(out, m, result) ? std::stoll(m[1]) : -1;
}

size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(OnlineTest, TwoPlayersRankGamesShowOnBothRankPagesBestFirst) {
    e2e::ProgramRun ann = Player("Ann", "ann"), bob = Player("Bob", "bob");
    std::string annOut = Play(ann, kRankAndList, 11);
    std::string bobOut = Play(bob, kRankAndList, 22);
    const int64_t annScore = RankResult(annOut), bobScore = RankResult(bobOut);
    ASSERT_GT(annScore, 0) << annOut;
    ASSERT_GT(bobScore, 0) << bobOut;
    // The server replayed both runs and took them.
    EXPECT_NE(annOut.find("finished successfully"), std::string::npos) << annOut;
    EXPECT_NE(bobOut.find("finished successfully"), std::string::npos) << bobOut;

    // Ann looks again after Bob's game: both pages list both players, best first, ranks shared on a tie.
    annOut = Play(ann, "title\ntab rank\nwait 30\nexit\n", 33);
    for (const std::string* out : {&annOut, &bobOut}) {
        std::vector<ListedRow> rows = LastRankList(*out);
        ASSERT_EQ(rows.size(), 2u) << *out;
        const ListedRow& first = rows[0];
        const ListedRow& second = rows[1];
        EXPECT_GE(first.value, second.value);
        EXPECT_EQ(first.rank, 1);
        EXPECT_EQ(second.rank, first.value == second.value ? 1 : 2);
        std::vector<std::string> names = {first.name, second.name};
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob"}));
        const int64_t best = std::max(annScore, bobScore), other = std::min(annScore, bobScore);
        EXPECT_EQ(first.value, best);
        EXPECT_EQ(second.value, other);
    }
}

TEST_F(OnlineTest, ACloudCopyFollowsThePlayerToAnotherInstallAfterTheQuestion) {
    e2e::ProgramRun home = Player("Cleo", "home"), away = Player("Cleo", "away");
    // The second install is the same player: it signs in with the same device identity.
    Play(home, "title\nexit\n", 1);
    fs::copy_file(home.dataDir + "/device-id", away.dataDir + "/device-id", fs::copy_options::overwrite_existing);
    Play(home, "title\nnew 3\nsolve\nleave\nnew 3\nsolve\nleave\ncloud-save\nwait 20\nexit\n", 2);
    const e2e::Saved saved = e2e::ReadSaved(home.dataDir);
    ASSERT_GE(saved.clearCount, 2);

    Play(away, "title\nexit\n", 3);
    EXPECT_EQ(e2e::ReadSaved(away.dataDir).clearCount, 0);
    std::string out = Play(away, "title\nwait 20\ncloud-load\nwait 20\nexit\n", 4);
    const e2e::Saved loaded = e2e::ReadSaved(away.dataDir);
    EXPECT_EQ(loaded.clearCount, saved.clearCount) << out;
    EXPECT_EQ(loaded.clearedStages, saved.clearedStages) << out;
}

TEST_F(OnlineTest, AServerGoneMidSessionLosesNothingAndCountsNothingTwiceEvenWhenTheGameIsKilled) {
    e2e::ProgramRun run = Player("Dee", "dee");
    const int port = server_.port();
    // Signed in, then the server goes away before the rank game ends.
    pid_t pid = StartPlay(run, "title\nwait 5\nrank\nleave\nwait 30\nexit\n", 5);
    ASSERT_TRUE(WaitForOutput(run, pid, "Sign-In Successfully", 120)) << e2e::ReadAll(run.outputPath);
    server_.Kill();
    // The game goes on: the score waits in the outbox; then the game is killed while it waits.
    ASSERT_TRUE(WaitForOutput(run, pid, "Autoplay rank result", 240)) << e2e::ReadAll(run.outputPath);
    e2e::Kill(pid);
    std::string out = e2e::ReadAll(run.outputPath);
    const int64_t score = RankResult(out);
    ASSERT_GT(score, 0) << out;
    nlohmann::json outbox = nlohmann::json::parse(e2e::ReadAll(run.dataDir + "/outbox.json"), nullptr, false);
    ASSERT_TRUE(outbox.is_object()) << e2e::ReadAll(run.dataDir + "/outbox.json");
    int scores = 0;
    for (const auto& e : outbox["entries"]) scores += e.value("kind", "") == "score" ? 1 : 0;
    EXPECT_EQ(scores, 1);

    // Back on the same address: the next start sends what waited, once.
    ASSERT_TRUE(server_.Start(content_, port));
    out = Play(run, "title\nwait 100\nexit\n", 6);
    nlohmann::json after = nlohmann::json::parse(e2e::ReadAll(run.dataDir + "/outbox.json"), nullptr, false);
    ASSERT_TRUE(after.is_object());
    EXPECT_TRUE(after["entries"].empty()) << after.dump();
    auto rows = TopRows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::pair<std::string, int64_t>{"Dee", score}), 1) << out;

    // A repeat of a request the server already took (the game killed before it heard the answer) counts once.
    ASSERT_FALSE(outbox["entries"].empty());
    const auto& entry = outbox["entries"][0];
    HttpAnswer again = Http("POST", server_.Url() + entry["path"].get<std::string>(), entry["body"].get<std::string>(),
                            {"Content-Type: application/json", "Idempotency-Key: " + entry["key"].get<std::string>(),
                             "Authorization: Bearer " +
                                 nlohmann::json::parse(e2e::ReadAll(run.dataDir + "/server-token.json"))["token"]
                                     .get<std::string>()});
    EXPECT_LT(again.status, 300) << again.body;
    EXPECT_EQ(again.headers["idempotent-replay"], "true") << "the server answered it as new";
    rows = TopRows();
    EXPECT_EQ(std::count(rows.begin(), rows.end(), std::pair<std::string, int64_t>{"Dee", score}), 1);
}

TEST_F(OnlineTest, AServerThatNeverAnswersNeverHoldsAFrame) {
    SilentServer silent;
    ASSERT_TRUE(silent.Start());
    e2e::ProgramRun run = Player("Eve", "eve");
    std::ofstream(root_ + "/silent.txt") << "title\ntab rank\nwait 60\ntab settings\nwait 10\nexit\n";
    // On the real clock (not the fixed step): the requests' timeouts and the game's waits then run on one time.
    pid_t pid = SpawnProgram({"--headless", "--size", "90x160", "--data-dir", run.dataDir, "--cache-dir", run.cacheDir,
                              "--autoplay=" + root_ + "/silent.txt", "--server", silent.Url(), "--frame-log",
                              root_ + "/frames.log"},
                             run.outputPath);
    const int code = e2e::Wait(pid, 180);
    std::string out = e2e::ReadAll(run.outputPath);
    EXPECT_EQ(code, 0) << out;
    // The sign-in ran out of time and the game went on as when not signed in.
    EXPECT_NE(out.find("Sign-In Failed"), std::string::npos) << out;
    // No frame waited for the network: a blocking request would hold one for its whole timeout. (What a frame
    // costs is measured in bench/, not here.)
    // Lines "presented_ns frame" after a "#" header.
    std::ifstream frames(root_ + "/frames.log");
    long long previous = -1, longest = 0, count = 0;
    for (std::string line; std::getline(frames, line);) {
        if (line.empty() || line[0] == '#') continue;
        const long long t = std::stoll(line);
        if (previous >= 0) longest = std::max(longest, t - previous);
        previous = t;
        ++count;
    }
    EXPECT_GT(count, 600);
    EXPECT_LT(longest, 2'000'000'000LL) << "a frame took " << longest / 1e6 << " ms";
}

}  // namespace
}  // namespace online
