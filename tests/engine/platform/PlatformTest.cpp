// Preferences, atomic files, device facts, resources and file-address web requests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Web.h"

using namespace engine;
namespace fs = std::filesystem;

// These tests exercise preferences, atomic file writes, device facts, resource lookup and web
// requests for local files. Most of them store or set something, then read it back through the
// same public calls, often after a reload or reset so that the answer cannot simply come from
// memory. The tests share process-wide state, namely the preference store, the data paths and the
// environment. The web test also steps frames, because file requests finish on a later one.
class PlatformTest : public testsupport::EngineFixture {};

TEST_F(PlatformTest, PrefsKeepTheirKindsAcrossAReload) {
    Prefs::SetInt("isSoundOn", 0);
    Prefs::SetFloat("volume", 0.25f);
    Prefs::SetString("language", "Korean");
    // The reload makes the reads below depend on what was stored, not on values still held in
    // memory.
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("isSoundOn", 1), 0);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.25f);
    EXPECT_EQ(Prefs::GetString("language"), "Korean");
    EXPECT_EQ(Prefs::GetString("isSoundOn", "x"), "x") << "a number is not a text";
    EXPECT_TRUE(Prefs::HasKey("volume"));
    Prefs::DeleteKey("volume");
    EXPECT_FALSE(Prefs::HasKey("volume"));
    Prefs::DeleteAll();
    Prefs::Reload();
    EXPECT_FALSE(Prefs::HasKey("language"));
}

TEST_F(PlatformTest, ADamagedPreferenceFileIsKeptAsideAndTheStoreStartsEmpty) {
    {
        // The inner block closes the stream, so the torn text is on disk before the reload.
        std::ofstream f(Prefs::FilePath());
        f << "{\"isSoundOn\": 0, \"lang";  // torn
    }
    Prefs::Reload();
    // The count is taken after the reload and before the first read, so the one extra error must
    // come from that read: the file is parsed when a value is first asked for.
    int errors = Log::Count(LogType::Error);
    // The torn text holds a 0 for this key, so getting the default 1 shows that nothing is
    // salvaged from a damaged file.
    EXPECT_EQ(Prefs::GetInt("isSoundOn", 1), 1);
    EXPECT_EQ(Log::Count(LogType::Error), errors + 1);
    int aside = 0;
    // The rest of the name after this prefix is left open, so the test only asks that exactly one
    // file was set aside.
    for (auto& e : fs::directory_iterator(Paths::PersistentDataPath()))
        if (e.path().filename().string().rfind("prefs.json.bad-", 0) == 0) ++aside;
    EXPECT_EQ(aside, 1);
    Prefs::SetInt("isSoundOn", 0);
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetInt("isSoundOn", 1), 0);
}

TEST_F(PlatformTest, AtomicWriteReplacesWholeAndFailsCleanly) {
    std::string p = Paths::PersistentDataPath() + "/f.txt";
    ASSERT_TRUE(WriteFileAtomic(p, "one"));
    ASSERT_TRUE(WriteFileAtomic(p, "two"));
    std::string got;
    ASSERT_TRUE(ReadFile(p, got));
    EXPECT_EQ(got, "two");
    EXPECT_FALSE(fs::exists(p + ".tmp"));
    std::string err;
    // The kernel lets no directory be created under /proc, so this write fails even for a
    // privileged user.
    EXPECT_FALSE(WriteFileAtomic("/proc/brindle-no/f.txt", "x", &err));
    EXPECT_FALSE(err.empty());
}

TEST_F(PlatformTest, DeviceIdentifierIsStableAndLanguageComesFromTheEnvironment) {
    Device::ResetForTests();
    std::string a = Device::UniqueIdentifier();
    Device::ResetForTests();
    EXPECT_EQ(Device::UniqueIdentifier(), a);
    EXPECT_EQ(a.size(), 32u);
    // By the usual locale rules these three come before LANG, so they are blanked to let LANG
    // decide.
    setenv("LANGUAGE", "", 1);
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "", 1);
    setenv("LANG", "ko_KR.UTF-8", 1);
    EXPECT_EQ(Device::SystemLanguageCode(), "ko-KR");
    setenv("LANG", "C", 1);
    EXPECT_EQ(Device::SystemLanguageCode(), "en");
    // LANG is still C here, so th shows that a code set by hand wins over the environment.
    Device::SetSystemLanguageCode("th");
    EXPECT_EQ(Device::SystemLanguageCode(), "th");
}

TEST_F(PlatformTest, ResourcePathsCannotLeaveThePackageFolder) {
    for (const char* bad : {"../etc/passwd", "/etc/passwd", "a/../../b", "a//b", "", "a/./b"})
        EXPECT_FALSE(Resources::IsSafeRelativePath(bad)) << bad;
    EXPECT_TRUE(Resources::IsSafeRelativePath("Stages/brindle/brindle_0001"));
    Paths::SetPackageDataPath(data.path());
    fs::create_directories(data.path() + "/Stages");
    std::ofstream(data.path() + "/Stages/p.jpg") << "x";
    // There is no p.png, so the search goes on to the second extension.
    EXPECT_EQ(Resources::Find("Stages/p", {".png", ".jpg"}), data.path() + "/Stages/p.jpg");
    EXPECT_EQ(Resources::Find("Stages/q", {".png"}), "");
}

TEST_F(PlatformTest, FileAddressesAnswerOnALaterFrameWithoutBlocking) {
    std::string p = data.path() + "/answer.txt";
    std::ofstream(p) << "hello";
    auto ok = WebRequest::Get("file://" + p);
    auto missing = WebRequest::Get("file://" + data.path() + "/none.txt");
    auto bad = WebRequest::Get("ftp://example.invalid/x");
    // A file request stays open until a frame runs, even for a small local file, while an
    // unsupported scheme fails at once.
    EXPECT_FALSE(ok->isDone());
    EXPECT_TRUE(bad->isDone());
    EXPECT_FALSE(bad->error().empty());
    Frames(1);
    EXPECT_TRUE(ok->isDone());
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->text(), "hello");
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->error().empty());
}
