// Other-game entries from bundle data, and their popup: the description in the player's language, line breaks,
// a popup that is already open, the store link.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "data/AssetMgr.h"
#include "data/Bundle.h"
#include "data/DataMgr.h"
#include "engine/core/World.h"
#include "engine/platform/Browser.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/UiFactory.h"
#include "services/MoreGameCtrl.h"
#include "services/MoreGamePopupCtrl.h"

namespace {

// The links handed to the browser, in order. It lives outside the fixture because Record is a free
// function; SetUp empties it for each test.
std::vector<std::string> g_opened;
bool Record(const std::string& url) {
    g_opened.push_back(url);
    return true;
}

// Builds a template with the given data and sprites for three image paths. images/missing.png is
// left out on purpose, so an entry that names it finds no sprite. Sprites are keyed by the full
// path but named through BundleImageName, which turns images/a.png into "a".
BundleTemplate Template(const nlohmann::json& data) {
    BundleTemplate t;
    t.desc.name = "MoreGameCtrl";
    t.desc.component = "MoreGameCtrl";
    t.desc.data = data;
    for (const char* p : {"images/a.png", "images/a_desc.png", "images/b.png"}) {
        auto s = engine::Sprite::Create(engine::Texture::Create(4, 4));
        s->name = BundleImageName(p);
        t.sprites[p] = s;
    }
    return t;
}

// Gives each test the two managers and a built popup that has run one frame. Links go to Record,
// so a click on the store button can be checked without opening a page.
class MoreGameTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_opened.clear();
        engine::Browser::SetHandler(&Record);
        engine::Object* dm = engine::Object::Create("DataMgr");
        data = dm->AddComponent<DataMgr>();
        assets = dm->AddComponent<AssetMgr>();
        {
            engine::BuildScope scope;  // as a scene builds it: references first, then Awake and OnEnable
            popup = MoreGamePopupCtrl::Build(uifactory::MakeCanvas("Canvas", 0, 0));
        }
        Frames(1);
    }
    void TearDown() override {
        // The handler is shared by the whole process; left in place, it would go on recording for
        // later tests.
        engine::Browser::SetHandler(nullptr);
        EngineFixture::TearDown();
    }
    DataMgr* data = nullptr;
    AssetMgr* assets = nullptr;
    MoreGamePopupCtrl* popup = nullptr;
};

// Two of the four entries survive: the second names an image the template lacks, and the third is
// a string, not an object. The first entry's "<>" stands for a line break. The last has German but
// no English and no descSprite, which the popup test relies on.
const nlohmann::json kData = nlohmann::json::parse(R"({"_info": [
  {"sprite": "images/a.png", "descSprite": "images/a_desc.png", "linkUrl_android": "https://store.test/a",
   "_desc": [{"lan": "English", "desc": "Lanterns.<>In the dark."}, {"lan": "Korean", "desc": "등불"}]},
  {"sprite": "images/missing.png"},
  "not an entry",
  {"sprite": "images/b.png", "linkUrl_android": "https://store.test/b",
   "_desc": [{"lan": "Klingon", "desc": "?"}, {"lan": "German", "desc": "Kacheln"}]}
]})");

TEST_F(MoreGameTest, MalformedEntriesAreSkippedAndTheRestKept) {
    auto* ctrl = engine::Object::Create("MoreGameCtrl")->AddComponent<MoreGameCtrl>();
    EXPECT_EQ(ctrl->LoadFrom(Template(kData)), 2);
    ASSERT_EQ(ctrl->_info.size(), 2u);
    EXPECT_EQ(ctrl->_info[0]->SpriteName(), "a");
    EXPECT_EQ(ctrl->_info[1]->_desc.size(), 1u) << "an unknown language is dropped";
    // A load replaces what an earlier one left: an empty array returns 0 and drops both entries.
    EXPECT_EQ(ctrl->LoadFrom(Template(nlohmann::json::array())), 0);
    EXPECT_TRUE(ctrl->_info.empty());
}

TEST_F(MoreGameTest, WithoutTheBundleThereAreNoEntries) {
    EXPECT_TRUE(MoreGameCtrl::Entries().empty());
    engine::Object* o = engine::Object::Create("MoreGameCtrl", assets->gameObject());
    o->AddComponent<MoreGameCtrl>()->LoadFrom(Template(kData));
    // Entries() finds the controller through the asset manager's _prefab list, so the same call
    // gives nothing before this line and two entries after it.
    assets->_prefab.push_back(o);
    EXPECT_EQ(MoreGameCtrl::Entries().size(), 2u);
}

TEST_F(MoreGameTest, PopupPicksThePlayersLanguageThenEnglishElseKeepsItsText) {
    auto* ctrl = engine::Object::Create("MoreGameCtrl")->AddComponent<MoreGameCtrl>();
    ctrl->LoadFrom(Template(kData));
    struct Case {
        SystemLanguage lan;
        // An index into _info, after the skipping: 1 is images/b.png, the fourth entry of kData.
        size_t entry;
        const char* expected;
    } cases[] = {
        {SystemLanguage::Korean, 0, "등불"},
        {SystemLanguage::French, 0, "Lanterns.\nIn the dark."},  // English, with its line break
        {SystemLanguage::French, 1, "Lanterns.\nIn the dark."},  // neither: the previous text stays
        {SystemLanguage::German, 1, "Kacheln"},
    };
    // The cases share one popup and their order matters: the third expects the text that the
    // second put there, since entry 1 has neither French nor English.
    for (const Case& c : cases) {
        data->language = c.lan;
        popup->Show(ctrl->_info[c.entry]);
        EXPECT_EQ(popup->text->text, c.expected);
        // Entry 1 has no descSprite, so its own sprite is expected in the popup.
        EXPECT_EQ(popup->descImage->sprite, ctrl->_info[c.entry]->descSprite ? ctrl->_info[c.entry]->descSprite
                                                                              : ctrl->_info[c.entry]->sprite);
        // Show does nothing on an open popup, so it must be switched off before the next case.
        popup->gameObject()->SetActive(false);
    }
}

TEST_F(MoreGameTest, ShowWhileOpenDoesNothingAndConfirmOpensTheStore) {
    auto* ctrl = engine::Object::Create("MoreGameCtrl")->AddComponent<MoreGameCtrl>();
    ctrl->LoadFrom(Template(kData));
    popup->Show(ctrl->_info[0]);
    popup->Show(ctrl->_info[1]);
    EXPECT_EQ(popup->info, ctrl->_info[0]);
    // 40 frames are about 0.67 s on the fixed clock, given to the popup before the click and again
    // after it for the slide out.
    Frames(40);
    popup->confirmBtn->Click();
    // Comparing the whole list also proves that one click opens one link, and that it belongs to
    // the entry shown first.
    EXPECT_EQ(g_opened, std::vector<std::string>{"https://store.test/a"});
    Frames(40);
    EXPECT_FALSE(popup->gameObject()->ActiveSelf()) << "the popup slides away and switches off";
}

}  // namespace
