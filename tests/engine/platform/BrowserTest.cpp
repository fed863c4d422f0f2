// The URL opener as a child process: its outcome is known once it ends, and it never stays behind as a zombie.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "EngineFixture.h"
#include "engine/platform/Browser.h"

namespace {

class BrowserTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const char* p = std::getenv("PATH");
        oldPath = p ? p : "";
    }
    void TearDown() override {
        setenv("PATH", oldPath.c_str(), 1);
        EngineFixture::TearDown();
    }
    // A stand-in opener in a scratch folder that exits with code.
    void Opener(int code) {
        const std::string bin = data.path() + "/bin";
        std::filesystem::create_directories(bin);
        std::ofstream(bin + "/xdg-open") << "#!/bin/sh\nexit " << code << "\n";
        std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
        setenv("PATH", bin.c_str(), 1);
    }
    static bool Settle(const std::shared_ptr<engine::BrowserLaunch>& l) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!l->Settled() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return l->Settled();
    }
    std::string oldPath;
};

TEST_F(BrowserTest, TheOpenersOutcomeIsKnownAndItsProcessIsReaped) {
    for (int code : {0, 3}) {
        SCOPED_TRACE(code);
        Opener(code);
        auto launch = engine::Browser::Launch("https://store.brindle.invalid/app", 20);
        ASSERT_TRUE(Settle(launch));
        EXPECT_EQ(launch->Opened(), code == 0);
        // Nothing is left to reap: the opener did not stay behind as a zombie.
        int status = 0;
        EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
        EXPECT_EQ(errno, ECHILD);
    }
    setenv("PATH", (data.path() + "/nothing").c_str(), 1);
    auto none = engine::Browser::Launch("https://store.brindle.invalid/app");
    EXPECT_TRUE(none->Settled());
    EXPECT_FALSE(none->Opened());
    EXPECT_FALSE(engine::Browser::Launch("javascript:alert(1)")->Opened());
}

}  // namespace
