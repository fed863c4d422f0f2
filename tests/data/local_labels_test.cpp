// Labels with table keys: waiting for the load, the language-change registry, language-code keys, scene changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "data/Common.h"
#include "data/DataMgr.h"
#include "data/IconTextCtrl.h"
#include "data/LocalMgr.h"
#include "data/LocalTable.h"
#include "data/LocalTextCtrl.h"
#include "data/SaveCodec.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

// Columns other than eng and kor get the English text with their own name behind it, such as
// "Hello (ru)", so a label that reads the wrong column shows it. The loop also writes the key
// field, so the three assignments must come after it.
LocalTextInfo Row(const std::string& key, const std::string& eng, const std::string& kor) {
    LocalTextInfo row;
    for (const auto& [name, field] : LocalTextInfo::kFields) row.*field = eng + " (" + std::string(name) + ")";
    row.key = key;
    row.eng = eng;
    row.kor = kor;
    return row;
}

// Each test starts in scene LabelsA with an empty shared table, a LocalMgr and no DataMgr, which
// is the state before any load. Tests then choose when the load finishes, and change the language
// by setting the field and calling ResetLocalizedText.
class LocalLabelsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::Scenes::Register("LabelsA", [](engine::Scene&) {});
        engine::Scenes::Register("LabelsB", [](engine::Scene&) {});
        engine::Scenes::Load("LabelsA");
        Frames(1);
        // The source reads the field at each call, so a test only has to assign language. It
        // captures the fixture, which is why TearDown clears it before the fixture is gone.
        Common::SetCurrentLanguageSource([this] { return language; });
        LocalTable::Shared().Clear();
        managers = engine::Object::Create("Managers");
        // The manager outlives scene changes, and its registry with it; the scene test relies on
        // this to have old entries present when LabelsB starts.
        engine::Scenes::DontDestroyOnLoad(managers);
        localMgr = managers->AddComponent<LocalMgr>();
    }
    void TearDown() override {
        Common::SetCurrentLanguageSource(nullptr);
        LocalTable::Shared().Clear();
        EngineFixture::TearDown();
    }
    // The data manager's load: the table arrives and the manager says it is complete.
    void CompleteLoad() {
        // The rows go in as serialized bytes, the form SetData takes. The table is filled before
        // the flag is set, because waiting labels look up their text once the manager reports
        // completion.
        ASSERT_TRUE(LocalTable::Shared().SetData(SaveCodec::BinarySerialize(LocalTextList::CopyOf(
            {Row("hello", "Hello", "안녕하세요"), Row("bye", "Goodbye", "안녕히 가세요")}))));
        // A test may have made the manager earlier to stand in the loading state; it is reused
        // here so that there is one whose flag matters.
        if (!dataMgr) MakeDataMgr();
        dataMgr->isLoadComplete = true;
    }
    void MakeDataMgr() {
        engine::Object* holder = engine::Object::Create("DataMgr");
        dataMgr = holder->AddComponent<DataMgr>();
    }
    // A label object built inactive so that its key is set before its first activation.
    LocalTextCtrl* Label(const std::string& key, bool active = true) {
        engine::Object* o = engine::Object::CreateUI("label_" + key);
        o->SetActive(false);
        o->AddComponent<engine::Text>();
        auto* ctrl = o->AddComponent<LocalTextCtrl>();
        ctrl->localTextKey = key;
        if (active) o->SetActive(true);
        return ctrl;
    }
    // The reference points into the Text component, so it is good only while the label's object
    // lives.
    static const std::string& Shown(LocalTextCtrl* ctrl) { return ctrl->gameObject()->GetComponent<engine::Text>()->text; }

    SystemLanguage language = SystemLanguage::English;
    engine::Object* managers = nullptr;
    LocalMgr* localMgr = nullptr;
    DataMgr* dataMgr = nullptr;
};

}  // namespace

TEST_F(LocalLabelsTest, LabelActivatedBeforeTheLoadShowsItsTextWhenTheLoadCompletes) {
    LocalTextCtrl* label = Label("hello");
    Frames(3);
    EXPECT_EQ(Shown(label), "");
    EXPECT_FALSE(label->isInit);

    MakeDataMgr();  // the manager exists but is still loading
    Frames(3);
    EXPECT_EQ(Shown(label), "");

    CompleteLoad();
    // A waiting label needs one frame to notice the finished load, unlike one activated
    // afterwards, which has its text without a frame.
    Frames(1);
    EXPECT_EQ(Shown(label), "Hello");
    EXPECT_TRUE(label->isInit);
    EXPECT_TRUE(localMgr->IsRegistered(label->text));
}

TEST_F(LocalLabelsTest, LabelDeactivatedBeforeTheLoadShowsItsTextAtItsNextActivation) {
    LocalTextCtrl* label = Label("bye");
    Frames(1);
    label->gameObject()->SetActive(false);
    CompleteLoad();
    // The load finishes while the object is inactive, and three frames pass without the label
    // filling itself: its wait does not go on while it is off.
    Frames(3);
    EXPECT_EQ(Shown(label), "");
    label->gameObject()->SetActive(true);  // the load is done, so the text comes at once
    EXPECT_EQ(Shown(label), "Goodbye");
}

TEST_F(LocalLabelsTest, LabelActivatedAfterTheLoadShowsItsTextAtOnce) {
    CompleteLoad();
    LocalTextCtrl* label = Label("hello");
    EXPECT_EQ(Shown(label), "Hello");
    EXPECT_EQ(label->text->language, "");
}

TEST_F(LocalLabelsTest, LanguageChangeRedrawsRegisteredLabelsButNotLanguageNames) {
    CompleteLoad();
    LocalTextCtrl* hello = Label("hello");
    // Neither hib nor kor is a row key in the test table, which holds only hello and bye. Such
    // language codes give the language's own name, so these labels don't depend on the table's
    // contents.
    LocalTextCtrl* hebrew = Label("hib");
    LocalTextCtrl* korean = Label("kor");
    EXPECT_EQ(Shown(hebrew), "עברית");
    EXPECT_EQ(Shown(korean), "한국어");
    // Staying out of the registry is what keeps a language name unchanged when ResetLocalizedText
    // redraws the rest.
    EXPECT_FALSE(localMgr->IsRegistered(hebrew->text));

    language = SystemLanguage::Korean;
    localMgr->ResetLocalizedText();
    EXPECT_EQ(Shown(hello), "안녕하세요");
    EXPECT_EQ(hello->text->language, "") << "a table text follows the interface language";
    EXPECT_EQ(Shown(hebrew), "עברית");
    EXPECT_EQ(Shown(korean), "한국어");
    EXPECT_EQ(korean->text->language, "ko_KR") << "a language's own name is in that language";

    // Both languages show the eng column. A column of their own would give the filler form with a
    // name in brackets, not a bare "Hello".
    for (SystemLanguage english : {SystemLanguage::Hebrew, SystemLanguage::Pil}) {
        language = english;
        localMgr->ResetLocalizedText();
        EXPECT_EQ(Shown(hello), "Hello");
        EXPECT_EQ(Shown(hebrew), "עברית");
    }
}

TEST_F(LocalLabelsTest, ALabelKeepsOneKeyAndCanLeaveTheRegistry) {
    CompleteLoad();
    LocalTextCtrl* label = Label("hello");
    // The same Text is registered again under another key. Its entry is replaced and not doubled,
    // since with two entries a redraw would write both texts and the last would win.
    Common::SetLocalText(label->text, "bye");
    EXPECT_EQ(localMgr->_localizedText.size(), 1u);
    EXPECT_EQ(localMgr->_localizedText[0].second, "bye");

    // Without this removal the redraw below would replace "Track 3" with the Korean text of bye.
    Common::RemoveFromLocalizedText(label->text);
    label->text->text = "Track 3";  // a text of its own, such as a music title
    language = SystemLanguage::Korean;
    localMgr->ResetLocalizedText();
    EXPECT_EQ(Shown(label), "Track 3");
    EXPECT_FALSE(localMgr->IsRegistered(label->text));
}

TEST_F(LocalLabelsTest, FirstRegistrationInANewSceneDropsTheOldScenesLabels) {
    CompleteLoad();
    LocalTextCtrl* old = Label("hello");
    EXPECT_EQ(localMgr->currentSceneName, "LabelsA");
    EXPECT_EQ(localMgr->_localizedText.size(), 1u);
    (void)old;

    // The registry still names LabelsA after this load, because the scene name is updated by a
    // registration and not by the scene change itself.
    engine::Scenes::Load("LabelsB");
    Frames(1);  // the old label is destroyed with its scene
    language = SystemLanguage::Korean;
    localMgr->ResetLocalizedText();  // a stale entry must not be touched

    LocalTextCtrl* fresh = Label("bye");
    EXPECT_EQ(localMgr->currentSceneName, "LabelsB");
    // A count of 1 and not 2 shows that the entry from LabelsA is gone and only the new label is
    // left.
    ASSERT_EQ(localMgr->_localizedText.size(), 1u);
    EXPECT_EQ(localMgr->_localizedText[0].first.Get(), fresh->text);
    EXPECT_EQ(Shown(fresh), "안녕히 가세요");
}

TEST_F(LocalLabelsTest, MissingKeyShowsNothing) {
    CompleteLoad();
    LocalTextCtrl* label = Label("no_such_key");
    EXPECT_EQ(Shown(label), "");
    // An unknown key still ends the wait: the label counts as initialised with an empty text.
    EXPECT_TRUE(label->isInit);
}

TEST_F(LocalLabelsTest, IconLabelCentresIconAndTextAndFollowsTheLanguage) {
    engine::Object* o = engine::Object::CreateUI("iconLabel");
    o->SetActive(false);
    auto* text = o->AddComponent<engine::Text>();
    // The two values tell the axes apart: x is overwritten by the layout, while y must still be 17
    // after each change of text.
    text->rect()->anchoredPosition = {5, 17};
    engine::Object* iconObject = engine::Object::CreateUI("icon", o);
    auto* image = iconObject->AddComponent<engine::Image>();
    iconObject->rect->sizeDelta = {64, 64};
    auto* ctrl = o->AddComponent<IconTextCtrl>();
    ctrl->localTextKey = "hello";
    o->SetActive(true);
    Frames(2);
    EXPECT_EQ(text->text, "");

    CompleteLoad();
    Frames(1);
    ASSERT_EQ(text->text, "Hello");
    EXPECT_EQ(ctrl->icon, image);
    // The positions are worked out from the current preferred widths, so the check holds for any
    // text. With an icon 64 wide and a text 100 wide, the icon sits at -32 - 50 - 10 = -92 and the
    // text at (10 + 32) / 2 = 21. The icon is a child of the text object, so with centred pivots
    // its right edge at -60 leaves a gap of 10 to the text's left edge at -50.
    const auto check = [&] {
        const float iw = image->PreferredWidth();
        const float tw = text->PreferredWidth();
        EXPECT_GT(tw, 0.0f);
        EXPECT_FLOAT_EQ(image->rect()->anchoredPosition.x, -0.5f * iw - 0.5f * tw - 10.0f);
        EXPECT_FLOAT_EQ(image->rect()->anchoredPosition.y, 0.0f);
        EXPECT_FLOAT_EQ(text->rect()->anchoredPosition.x, (10.0f + 0.5f * iw) * 0.5f);
        EXPECT_FLOAT_EQ(text->rect()->anchoredPosition.y, 17.0f);
    };
    check();
    const float englishX = image->rect()->anchoredPosition.x;

    language = SystemLanguage::Korean;
    localMgr->ResetLocalizedText();
    EXPECT_EQ(text->text, "안녕하세요");
    // The Korean text has its own width, so a redraw that changed only the words and kept the old
    // positions would fail here.
    check();
    ctrl->IconText("A much longer text that is not from the table");
    check();
    // Half the text width is subtracted from the icon's x, so a text longer than "Hello" moves the
    // icon further left.
    EXPECT_LT(image->rect()->anchoredPosition.x, englishX);
}
