// Reminders while the game is closed, with stand-ins for the desktop's programs on the PATH (systemd-run, systemctl,
// notify-send write down how they were called): handed to the scheduler at quit, shown by the run a timer starts in
// the chosen language, cancelled at the next start.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "crash_program.h"

namespace e2e {
namespace {

using nlohmann::json;

class ReminderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = MakeTempDir("brindle-remind");
        ASSERT_FALSE(root.empty());
        run.dataDir = root + "/data";
        run.cacheDir = root + "/cache";
        run.outputPath = root + "/output.txt";
        bin = root + "/bin";
        std::filesystem::create_directories(bin);
        // Each stand-in appends its arguments, one per line, then a line "--end".
        for (const char* name : {"systemd-run", "systemctl", "notify-send"}) {
            const std::string path = bin + "/" + name;
            std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" << root << "/" << name
                                << ".calls'\necho --end >> '" << root << "/" << name << ".calls'\n";
            ::chmod(path.c_str(), 0755);
        }
        const char* path = std::getenv("PATH");
        run.env = {{"PATH", bin + ":" + (path ? path : "/usr/bin:/bin")},
                   // A bus address nothing answers on: the desktop is "there", libnotify fails, notify-send takes over.
                   {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root + "/no-bus"}};
    }
    void TearDown() override {
        if (!HasFailure()) RemoveTree(root);
        else std::cerr << "kept for a look: " << root << "\n";
    }
    int Play(std::vector<std::string> options) {
        run.options = std::move(options);
        const pid_t pid = Start(run);
        EXPECT_GT(pid, 0);
        return pid > 0 ? Wait(pid, 120) : -1;
    }
    // The stand-in's calls, each its list of arguments.
    std::vector<std::vector<std::string>> Calls(const std::string& name) {
        std::vector<std::vector<std::string>> out(1);
        std::istringstream in(ReadAll(root + "/" + name + ".calls"));
        for (std::string line; std::getline(in, line);) {
            if (line == "--end") out.emplace_back();
            else out.back().push_back(line);
        }
        out.pop_back();
        return out;
    }
    json Reminders() { return json::parse(ReadAll(run.dataDir + "/notifications.json"), nullptr, false); }
    static bool Has(const std::vector<std::string>& args, const std::string& word) {
        return std::find(args.begin(), args.end(), word) != args.end();
    }

    std::string root, bin;
    ProgramRun run;
};

TEST_F(ReminderTest, QuitHandsThreeTimersOverATimerShowsItsReminderInKoreanAndTheNextStartCancelsTheRest) {
    ASSERT_EQ(Play({"--lang", "Korean", "--frames", "120"}), 0) << ReadAll(run.outputPath);
    const json before = Reminders();
    ASSERT_TRUE(before.is_object()) << ReadAll(run.outputPath);
    ASSERT_EQ(before["scheduled"].size(), 3u);
    const auto timers = Calls("systemd-run");
    ASSERT_EQ(timers.size(), 3u) << "one timer a reminder";
    for (size_t i = 0; i < 3; ++i) {
        const json& r = before["scheduled"][i];
        const std::vector<std::string>& args = timers[i];
        EXPECT_TRUE(Has(args, "--user"));
        EXPECT_TRUE(Has(args, "--show-due-reminders"));
        EXPECT_TRUE(Has(args, "--data-dir"));
        std::string unit;
        for (const std::string& w : args)
            if (w.rfind("--unit=brindle-reminder-", 0) == 0) unit = w;
        const std::string id = r["id"].get<std::string>();
        ASSERT_GT(unit.size(), id.size() + 1);
        EXPECT_EQ(unit.substr(unit.size() - id.size() - 1), "-" + id) << "the timer is named after its reminder";
    }
    // The days between the reminders: 1, 3 and 4 after the quit.
    const int64_t t0 = before["scheduled"][0]["fireDate"].get<int64_t>();
    EXPECT_EQ(before["scheduled"][1]["fireDate"].get<int64_t>() - t0, 2 * 86400);
    EXPECT_EQ(before["scheduled"][2]["fireDate"].get<int64_t>() - t0, 3 * 86400);

    // A day passes: the first timer starts the game to show its reminder (the file's date moved back instead).
    json moved = before;
    moved["scheduled"][0]["fireDate"] = 1000;
    std::ofstream(run.dataDir + "/notifications.json", std::ios::trunc) << moved.dump();
    ASSERT_EQ(Play({"--show-due-reminders"}), 0) << ReadAll(run.outputPath);
    const auto shown = Calls("notify-send");
    ASSERT_EQ(shown.size(), 1u) << ReadAll(run.outputPath);
    // The texts of the localisation table's Korean column: "title" and "push_1day".
    EXPECT_TRUE(Has(shown[0], "Brindle Puzzle"));
    EXPECT_TRUE(Has(shown[0], "\xed\x8d\xbc\xec\xa6\x90\xec\x9d\xb4 \xea\xb8\xb0\xeb\x8b\xa4\xeb\xa6\xac\xea\xb3\xa0 "
                              "\xec\x9e\x88\xec\x96\xb4\xec\x9a\x94. \xeb\x8f\x8c\xec\x95\x84\xec\x99\x80\xec\x84\x9c "
                              "\xec\x99\x84\xec\x84\xb1\xed\x95\xb4 \xeb\xb3\xb4\xec\x84\xb8\xec\x9a\x94!"))
        << "the Korean text of push_1day";
    EXPECT_EQ(Reminders()["scheduled"].size(), 2u) << "the shown one is gone";

    // The next start cancels the two timers still waiting (and schedules three new ones when it quits).
    ASSERT_EQ(Play({"--frames", "120"}), 0) << ReadAll(run.outputPath);
    const auto stops = Calls("systemctl");
    ASSERT_GE(stops.size(), 1u);
    const std::vector<std::string>& first = stops[0];
    EXPECT_TRUE(Has(first, "stop"));
    const std::string id1 = before["scheduled"][1]["id"], id2 = before["scheduled"][2]["id"];
    int matched = 0;
    for (const std::string& w : first)
        matched += w.size() > 6 && w.substr(w.size() - 6) == ".timer" &&
                   (w.find("-" + id1 + ".timer") != std::string::npos || w.find("-" + id2 + ".timer") != std::string::npos);
    EXPECT_EQ(matched, 2) << "exactly the two that had not fired";
    EXPECT_EQ(Calls("systemd-run").size(), 6u);
}

TEST_F(ReminderTest, ATimerForAFolderThatIsGoneDoesNothingAndMakesNoFolder) {
    run.dataDir = root + "/moved-away";
    ASSERT_EQ(Play({"--show-due-reminders"}), 0);
    EXPECT_FALSE(std::filesystem::exists(run.dataDir));
    EXPECT_TRUE(Calls("notify-send").empty());
}

TEST_F(ReminderTest, WithoutASessionBusNothingIsHandedOverAndTheNextStartShowsWhatFellDue) {
    run.env.erase("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_EQ(Play({"--frames", "120"}), 0) << ReadAll(run.outputPath);
    EXPECT_TRUE(Calls("systemd-run").empty());
    json r = Reminders();
    ASSERT_EQ(r["scheduled"].size(), 3u);
    r["scheduled"][0]["fireDate"] = 1000;
    std::ofstream(run.dataDir + "/notifications.json", std::ios::trunc) << r.dump();
    ASSERT_EQ(Play({"--frames", "120"}), 0) << ReadAll(run.outputPath);
    EXPECT_NE(ReadAll(run.dataDir + "/brindle.log").find("Reminder -> Brindle Puzzle: Your puzzle is waiting for you."),
              std::string::npos)
        << "shown (here: logged, there is no desktop) at the next start";
}

}  // namespace
}  // namespace e2e
