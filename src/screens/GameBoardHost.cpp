// The game scene as the board's host: its object pool, score board, rank read-outs, popups and result screens.
#include "screens/GameBoardHost.h"

#include "data/Common.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "screens/GameMgr.h"

namespace {

// Passes the board's requests on to the GameMgr it holds by reference, so the board needs only the
// BoardHost interface. Panels, texts and popups may be absent from a scene, so they are tested for
// null before use. The two result calls switch the interface phase, 3 for a cleared stage and 5
// for the end of a rank game.
bool Showing(const engine::Component* c) { return c && c->gameObject()->ActiveInHierarchy(); }

void SetPanel(engine::Object* panel, bool on) {
    if (panel) panel->SetActive(on);
}

}  // namespace

engine::Object* GameBoardHost::MakeObject(const std::string& name, const ObjectTemplate& templ, engine::Vec3 localPos,
                                          engine::Object* parent) {
    // Passing the template spares GetObj the lookup among registered ones; the final true makes
    // the position relative to the parent.
    return game_.GetObj(name, &templ, localPos, parent, true);
}

engine::Rect GameBoardHost::PlayArea() const { return game_.playArea; }
float GameBoardHost::AspectDiffRatio() const { return game_.aspectDiffRatio; }
void GameBoardHost::RefreshScoreBoard() { game_.RefreshScoreBoard(); }
bool GameBoardHost::SettingsOpen() const { return Showing(game_.settingPopupCtrl); }
bool GameBoardHost::PopupOpen() const { return Showing(game_.settingPopupCtrl) || Showing(game_.confirmPopupCtrl); }
void GameBoardHost::BlockTouches(bool on) { SetPanel(game_.touchBlockPanel, on); }

void GameBoardHost::ShowRemainTime(const std::string& text) {
    if (game_.remainTimeText) game_.remainTimeText->text = text;
}

void GameBoardHost::ShowRankScore(const std::string& text) {
    if (game_.rankScoreText) game_.rankScoreText->text = text;
}

void GameBoardHost::ShowTimeWarning() {
    // The test lets repeated calls leave a panel that is already on alone.
    if (game_.warningPanel && !game_.warningPanel->ActiveSelf()) game_.warningPanel->SetActive(true);
}

void GameBoardHost::ShowPosting(bool on) { SetPanel(game_.progressPanel, on); }

void GameBoardHost::ShowStageClear(bool askReview) {
    game_.SetGameUI(3);
    if (!askReview) return;
    // The routine runs on the game manager and may wait for the popup, so the callback captures
    // nothing. isReviewed is written only in that callback; asking alone does not set it.
    game_.StartRoutine(game_.ShowConfirmPopup(Common::GetLocalText("reviewPlz"), Common::GetLocalText("yes"),
                                              Common::GetLocalText("no"), [] {
                                                  engine::Browser::OpenURL(Common::GetMarketUrl());
                                                  engine::Prefs::SetInt("isReviewed", 1);
                                              }));
}

void GameBoardHost::ShowRankResult() {
    game_.SetGameUI(5);
    // Takes down the busy panel that ShowPosting may have left on.
    SetPanel(game_.progressPanel, false);
}
