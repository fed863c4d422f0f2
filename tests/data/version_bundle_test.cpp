// Bundles: the shipped other-games bundle, damaged and hostile archives, and loading templates into objects.
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "data/AssetMgr.h"
#include "data/Bundle.h"
#include "data/BundleContent.h"
#include "data/BundleWriter.h"
#include "data/LanguageInfo.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Sprite.h"

namespace fs = std::filesystem;

namespace {

// Checks bundles at three levels: the shipped archive against its source folder, damaged archives
// against Bundle::Open and LoadTemplate, and AssetMgr turning a template into a scene object. Zip,
// Png and Manifest build archives in memory, so a bad case can be wrong in one chosen respect.
// Bundle reports a failure through an error string, whereas AssetMgr logs it and still calls the
// completion callback, which is why its tests read the captured log.
const std::string kAssets = BRINDLE_SOURCE_ASSETS;

// Also runs while the parameter list below is built, outside a test body. It uses EXPECT because
// gtest's fatal assertions need a function that returns void.
std::string ShippedBundle() {
    std::string bytes;
    EXPECT_TRUE(engine::ReadFile(kAssets + "/bundles/moregame.ba", bytes));
    return bytes;
}

// A 2x2 PNG, or one whose header claims the given size.
std::string Png(uint32_t w = 2, uint32_t h = 2) {
    std::string bytes;
    EXPECT_TRUE(engine::ReadFile(kAssets + "/bundles/moregame/images/icon_tidytiles.png", bytes));
    // Writes a 32-bit value with the highest byte first, as PNG stores numbers: 100000 is
    // 0x000186A0 and becomes 00 01 86 A0.
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((v >> (24 - 8 * i)) & 0xff);
    };
    // Width sits at byte 16 and height at 20, after the 8-byte signature and the chunk's length
    // and type. The pixel data and the header checksum are left alone, so a claimed size has to be
    // refused before the image is decoded.
    if (w != 2 || h != 2) {
        put(16, w);
        put(20, h);
    }
    return bytes;
}

// An archive with exactly these entries, written without the writer's checks.
std::string Zip(const std::vector<std::pair<std::string, std::string>>& entries) {
    zip_error_t err;
    zip_error_init(&err);
    zip_source_t* out = zip_source_buffer_create(nullptr, 0, 0, &err);
    zip_t* za = zip_open_from_source(out, ZIP_TRUNCATE, &err);
    // Closing the archive releases its reference to the buffer. This extra one keeps the buffer
    // alive so that the finished bytes can be read back; zip_source_free below gives it up.
    zip_source_keep(out);
    // The entry sources point at the caller's bytes without copying them, so the entries must live
    // until zip_close, which is when they are read.
    for (const auto& [name, bytes] : entries)
        zip_file_add(za, name.c_str(), zip_source_buffer(za, bytes.data(), bytes.size(), 0), 0);
    // The archive is written into the buffer here; its size and content can only be taken
    // afterwards.
    zip_close(za);
    zip_stat_t st;
    zip_source_stat(out, &st);
    std::string result(static_cast<size_t>(st.size), '\0');
    zip_source_open(out);
    zip_source_read(out, result.data(), result.size());
    zip_source_close(out);
    zip_source_free(out);
    zip_error_fini(&err);
    return result;
}

// The argument is pasted in as raw JSON, so it must be a complete array such as ["a.png"]. The
// data part names a.png whatever the array lists, and the template is called T, the name
// BadBundleTest asks for.
std::string Manifest(const std::string& images) {
    return R"({"format":"brindle-bundle","version":1,"templates":[{"name":"T","component":"K","images":)" + images +
           R"(,"data":{"icon":"a.png"}}]})";
}

TEST(ShippedBundleTest, HoldsTheOtherGamesWithImagesTextsAndLinks) {
    std::string error;
    auto bundle = Bundle::Open(ShippedBundle(), error);
    ASSERT_TRUE(bundle) << error;
    BundleTemplate t;
    ASSERT_TRUE(bundle->LoadTemplate("MoreGameCtrl", t, error)) << error;
    EXPECT_EQ(t.desc.component, "MoreGameCtrl");
    const auto& info = t.desc.data.at("_info");
    ASSERT_EQ(info.size(), 3u);
    // The template data refers to images by text; SpriteAt turns that text into the loaded sprite.
    for (const auto& game : info) {
        auto icon = t.SpriteAt(game.at("sprite").get<std::string>());
        auto desc = t.SpriteAt(game.at("descSprite").get<std::string>());
        // Fatal, because the lines below dereference both sprites.
        ASSERT_TRUE(icon && desc);
        EXPECT_EQ(icon->texture->width(), 192);
        EXPECT_EQ(desc->texture->height(), 800);
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // "begins with".
        EXPECT_EQ(icon->name.rfind("icon_", 0), 0u) << icon->name;
        EXPECT_EQ(game.at("linkUrl_android").get<std::string>().rfind("https://", 0), 0u);
        EXPECT_FALSE(game.at("linkUrl_ios").get<std::string>().empty());
        // Keyed by language name so that the descriptions can be looked up in whatever order the
        // manifest lists them.
        std::map<std::string, std::string> byLanguage;
        for (const auto& d : game.at("_desc")) byLanguage[d.at("lan").get<std::string>()] = d.at("desc");
        // A language with its own table column reads its own description, not the English fallback.
        for (const LanguageInfo& l : Languages()) {
            // A language that shares the "eng" column shows English text anyway, so it needs no
            // description of its own.
            if (LanguageColumn(l.language) == "eng" && l.language != SystemLanguage::English) continue;
            const std::string name(SystemLanguageName(l.language));
            EXPECT_TRUE(byLanguage.count(name)) << game.at("sprite") << " has no description in " << name;
            // The count guard keeps a missing language to the one failure above; indexing the map
            // would insert an empty text and compare that.
            if (l.language != SystemLanguage::English && byLanguage.count(name))
                EXPECT_NE(byLanguage[name], byLanguage["English"]) << name;
        }
    }
}

// Packs the folder twice before comparing with the shipped file: a byte comparison means something
// only if the same input gives the same archive.
TEST(ShippedBundleTest, IsExactlyWhatTheToolPacksFromItsFolder) {
    std::string error;
    std::string packed = PackBundle(kAssets + "/bundles/moregame", error);
    ASSERT_FALSE(packed.empty()) << error;
    EXPECT_EQ(packed, PackBundle(kAssets + "/bundles/moregame", error)) << "packing is not repeatable";
    // Compared inside EXPECT_TRUE so that a mismatch prints the hint and not two binary archives.
    EXPECT_TRUE(packed == ShippedBundle()) << "assets/bundles/moregame.ba is stale: rebuild target moregame_bundle";
}

// The label also becomes the test name, and mentions is a fragment that the error text must
// contain.
struct BadBundle {
    const char* label;
    std::string bytes;
    const char* mentions;
};

class BadBundleTest : public ::testing::TestWithParam<BadBundle> {};

// A bundle may be refused on opening or only when its template is loaded. Either is accepted,
// provided the error names the expected cause.
TEST_P(BadBundleTest, FailsWithAClearError) {
    std::string error;
    auto bundle = Bundle::Open(GetParam().bytes, error);
    if (bundle) {
        BundleTemplate t;
        EXPECT_FALSE(bundle->LoadTemplate("T", t, error)) << GetParam().label;
    }
    EXPECT_NE(error.find(GetParam().mentions), std::string::npos) << GetParam().label << ": " << error;
}

// Each input should get as far as the one check it is meant to trip. A zip keeps its directory at
// the end, so losing 10 bytes of tail is as fatal as losing most of the file. The damaged image
// keeps 40 bytes: signature and header take 33, so its 2x2 size still reads correctly and only
// decoding can fail.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadBundleTest,
    ::testing::Values(
        BadBundle{"empty", "", "empty"}, BadBundle{"text", "this is no archive", "not a bundle archive"},
        BadBundle{"truncated", ShippedBundle().substr(0, 60000), "not a bundle archive"},
        BadBundle{"cut tail", ShippedBundle().substr(0, ShippedBundle().size() - 10), "not a bundle archive"},
        BadBundle{"no manifest", Zip({{"a.png", Png()}}), "manifest.json\" is not in the bundle"},
        BadBundle{"manifest not json", Zip({{"manifest.json", "{oops"}}), "not JSON"},
        BadBundle{"wrong format", Zip({{"manifest.json", R"({"format":"zip","version":1,"templates":[]})"}}),
                  "format"},
        BadBundle{"future version",
                  Zip({{"manifest.json", R"({"format":"brindle-bundle","version":2,"templates":[]})"}}),
                  "not supported"},
        BadBundle{"escaping path", Zip({{"manifest.json", Manifest(R"(["../../outside.png"])")}}),
                  "would leave the bundle"},
        BadBundle{"absolute path", Zip({{"manifest.json", Manifest(R"(["/etc/x.png"])")}}), "would leave the bundle"},
        BadBundle{"not png name", Zip({{"manifest.json", Manifest(R"(["a.exe"])")}}), "not a .png"},
        BadBundle{"missing image", Zip({{"manifest.json", Manifest(R"(["a.png"])")}}), "\"a.png\" is not in"},
        BadBundle{"image not png", Zip({{"manifest.json", Manifest(R"(["a.png"])")}, {"a.png", "GIF89a......."}}),
                  "is not a PNG"},
        BadBundle{"huge image", Zip({{"manifest.json", Manifest(R"(["a.png"])")}, {"a.png", Png(100000, 100000)}}),
                  "larger than allowed"},
        BadBundle{"damaged image",
                  Zip({{"manifest.json", Manifest(R"(["a.png"])")}, {"a.png", Png().substr(0, 40)}}),
                  "cannot be decoded"},
        BadBundle{"absent template",
                  Zip({{"manifest.json", R"({"format":"brindle-bundle","version":1,"templates":[]})"}}),
                  "no template \"T\""}),
    [](const auto& info) {
        // gtest allows only letters, digits and underscores in these names, so "cut tail" becomes
        // cut_tail. Labels must stay distinct after the replacement.
        std::string n = info.param.label;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

// Gives each test an AssetMgr on its own host object, with the shipped assets as the package
// folder and the log captured.
class AssetMgrTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Paths::SetPackageDataPath(kAssets);
        // The listener holds a pointer to this fixture, so TearDown must remove it before the
        // fixture goes.
        logId = engine::Log::AddListener([this](const std::string& t, const std::string&, engine::LogType) {
            log.push_back(t);
        });
        host = engine::Object::Create("AssetMgr");
        mgr = host->AddComponent<AssetMgr>();
    }
    void TearDown() override {
        engine::Log::RemoveListener(logId);
        // Template kinds are registered for the whole process; one left behind would run its
        // factory in a later test. This also runs after tests that registered nothing.
        AssetMgr::UnregisterTemplateKind("MoreGameCtrl");
        EngineFixture::TearDown();
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Runs frames until the load reports done; a load must finish within a few frames.
    void LoadAndWait(const std::string& bundle, const std::string& prefab) {
        bool done = false;
        mgr->LoadAsset(bundle, prefab, [&] { done = true; });
        // The callback comes during a later frame, so frames are pumped until it arrives, ten at
        // most.
        for (int i = 0; i < 10 && !done; ++i) Frames(1);
        ASSERT_TRUE(done) << "the callback never came";
    }
    std::vector<std::string> log;
    int logId = 0;
    engine::Object* host = nullptr;
    AssetMgr* mgr = nullptr;
};

// Stands in for the real other-games component and keeps the number of entries the factory saw,
// which shows that the template data reached it.
struct FakeMoreGame : engine::Component {
    size_t games = 0;
};

TEST_F(AssetMgrTest, LoadsATemplateIntoAChildObjectAndRunsItsFactory) {
    fs::copy_file(kAssets + "/bundles/moregame.ba", AssetMgr::BundlePath("moregame"));
    // Registered before the load, because the factory is what puts the component on the new
    // object.
    AssetMgr::RegisterTemplateKind("MoreGameCtrl", [](engine::Object& o, const BundleTemplate& t) {
        o.AddComponent<FakeMoreGame>()->games = t.desc.data.at("_info").size();
    });
    // Nothing has been loaded yet, so the lookup must give null and not a default component.
    EXPECT_EQ(mgr->moreGameCtrl<FakeMoreGame>(), nullptr);
    LoadAndWait("moregame", "MoreGameCtrl");
    ASSERT_EQ(mgr->_prefab.size(), 1u);
    engine::Object* made = mgr->_prefab[0];
    EXPECT_EQ(made->name, "MoreGameCtrl");
    EXPECT_EQ(made->Parent(), host);
    ASSERT_NE(made->GetComponent<BundleContent>(), nullptr);
    // Three games with an icon and a description image each make six sprites.
    EXPECT_EQ(made->GetComponent<BundleContent>()->content.sprites.size(), 6u);
    ASSERT_NE(mgr->moreGameCtrl<FakeMoreGame>(), nullptr);
    EXPECT_EQ(mgr->moreGameCtrl<FakeMoreGame>()->games, 3u);

    // Loading the same template again replaces the object instead of adding a second one.
    LoadAndWait("moregame", "MoreGameCtrl");
    ASSERT_EQ(mgr->_prefab.size(), 1u);
    // The old pointer is only compared, never followed, since its object has been replaced.
    EXPECT_NE(mgr->_prefab[0], made);
}

// Four failures in a row: no file, a damaged file, a name that leaves the folder, and an absent
// template. The log is emptied between them so that an earlier line cannot satisfy a later check.
TEST_F(AssetMgrTest, MissingDamagedOrUnsafeBundlesAreLoggedAndStillReportDone) {
    LoadAndWait("moregame", "MoreGameCtrl");
    EXPECT_TRUE(Logged("Failed to load AssetBundle!"));
    EXPECT_TRUE(Logged("cannot open"));

    log.clear();
    // The file exists but is cut to 5000 bytes, so this one fails in reading the archive and not
    // in finding it.
    ASSERT_TRUE(engine::WriteFileAtomic(AssetMgr::BundlePath("broken"), ShippedBundle().substr(0, 5000)));
    LoadAndWait("broken", "MoreGameCtrl");
    EXPECT_TRUE(Logged("Failed to load AssetBundle!"));

    log.clear();
    // The log must name the bundle name itself as the reason, not a missing file.
    LoadAndWait("../escape", "MoreGameCtrl");
    EXPECT_TRUE(Logged("unsafe bundle name"));

    log.clear();
    fs::copy_file(kAssets + "/bundles/moregame.ba", AssetMgr::BundlePath("moregame"));
    LoadAndWait("moregame", "NoSuchTemplate");
    EXPECT_TRUE(Logged("no template \"NoSuchTemplate\""));
    // Checked once at the end for all four: a failed load must not leave an object in the list.
    EXPECT_TRUE(mgr->_prefab.empty());
}

TEST_F(AssetMgrTest, AFactoryThatThrowsIsLoggedAndTheLoadStillEnds) {
    fs::copy_file(kAssets + "/bundles/moregame.ba", AssetMgr::BundlePath("moregame"));
    // The archive is sound here, so the exception from the factory is the only thing that can go
    // wrong.
    AssetMgr::RegisterTemplateKind("MoreGameCtrl",
                                   [](engine::Object&, const BundleTemplate&) { throw std::runtime_error("bad data"); });
    LoadAndWait("moregame", "MoreGameCtrl");
    // The logged line joins the template name with the exception's text, so both must come
    // through.
    EXPECT_TRUE(Logged("Bundle template failed -> MoreGameCtrl: bad data"));
}

}  // namespace
