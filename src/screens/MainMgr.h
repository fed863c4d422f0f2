// Controller of the main scene: the strip of four pages (unfinished and new pictures, cleared pictures, the rank
// game, settings) changed by the tab bar or by dragging, the unfinished row, and the ways into the game scene.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/IngData.h"
#include "data/Types.h"
#include "engine/core/Component.h"

namespace engine {
class Button;
class Camera;
class CanvasScaler;
class Image;
class ScrollRect;
class SpriteAtlas;
class Text;
}  // namespace engine
class CompleteListCtrl;
class ConfirmPopupCtrl;
class HelpCtrl;
class IngItemCtrl;
class MainMenuCtrl;
class MoreGamePopupCtrl;
class PictureListCtrl;
class RankListCtrl;
class SettingCtrl;

class MainMgr : public engine::Component {
public:
    static MainMgr* instance;
    static constexpr float kPageWidth = 1080;
    // A flick: at least this far (screen pixels) in less than kFlickSeconds of sideways dragging.
    static constexpr float kFlickPixels = 200;
    static constexpr float kFlickSeconds = 0.5f;
    // Strip speed of a page change, in units a second.
    static constexpr float kStripSpeed = 4000;
    // The picture list's top inset without and with the unfinished row.
    static constexpr float kListTopNoIng = -71.f;
    static constexpr float kListTopWithIng = -519.5f;

    // Set in the scene.
    engine::Camera* mainCam = nullptr;
    std::function<engine::Object*()> dataMgrTemplate;
    float thresholdX = 40;
    float thresholdY = 30;
    // The flick distance in screen pixels (200 on a 1920-pixel-high screen).
    float flickDistance = kFlickPixels;
    engine::Text* titleText = nullptr;
    std::vector<MainMenuCtrl*> _menuBtn;
    std::vector<engine::Object*> _menuContent;
    engine::Object* contentParentRt = nullptr;
    engine::Button* helpBtn = nullptr;
    engine::Button* startRankGameBtn = nullptr;
    engine::Button* boastBtn = nullptr;
    std::vector<IngItemCtrl*> _ingItem;
    engine::Object* ingListGroup = nullptr;
    engine::Object* ingText = nullptr;
    engine::Object* pictureListRt = nullptr;
    PictureListCtrl* pictureListCtrl = nullptr;
    CompleteListCtrl* completeListCtrl = nullptr;
    engine::Object* noCompleteText = nullptr;
    SettingCtrl* settingCtrl = nullptr;
    RankListCtrl* rankListCtrl = nullptr;
    engine::Object* rankProgress = nullptr;
    HelpCtrl* helpCtrl = nullptr;
    ConfirmPopupCtrl* confirmPopupCtrl = nullptr;
    MoreGamePopupCtrl* moreGamePopupCtrl = nullptr;
    engine::Object* loadingPanel = nullptr;
    engine::Image* blackPanel = nullptr;
    engine::Text* debugText = nullptr;
    std::shared_ptr<engine::SpriteAtlas> ui_sa;
    std::vector<engine::CanvasScaler*> _canvasScaler;       // the pages, header, tab bar and overlay
    std::vector<engine::CanvasScaler*> _popupCanvasScaler;  // the popups
    // The lists whose scrolling a sideways drag switches off (picture, cleared and leaderboard lists).
    std::vector<engine::ScrollRect*> _listScroll;

    // State.
    Menu currentMenu = Menu::Ing;
    bool isError = false;
    std::vector<std::string> _log;
    float frequency = 1.0f;
    std::array<bool, 2> _isTouchIng{false, false};
    std::array<engine::Vec2, 2> _touchPos{};
    engine::Vec2 startPos, dragPos, oriPos;
    float touchTime = 0;
    bool isDragX = false;
    bool isDragY = false;
    bool isAleadySetCurrentMenu = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Init();
    void InitButtons();
    void SetIngInfo();
    void SetCurrentMenu(Menu menu, bool isInit);
    void MoveContentParent(bool isInit, Menu menu);
    void StartStage(int num, std::shared_ptr<IngStageInfo> info);
    void StartRankGame();
    void SetTitleText();
    void ShowHelp();
    void SetListDragEnabled(bool isActive, float delay);
    void ShowDebugLog(const std::string& t);

    // Touch handling, called once a frame from Update.
    void CheckTouch(engine::Vec2 pos, bool isStartTouch, int idx);
    void EndTouch(engine::Vec2 endPos, int idx);
    void EndTouch();
    // The page a finished drag settles on (flick first, then the nearest page).
    Menu DecidePage(engine::Vec2 endPos) const;
    // The page nearest to a strip position; the lower index wins a tie.
    static Menu NearestPage(float stripX);
    // The help page for a tab.
    static int HelpPageFor(Menu menu);
    // Canvas units per screen pixel of the page strip's canvas.
    float UnitsPerPixel() const;

private:
    engine::Routine CheckDrag(engine::Vec2 endPos);
    engine::Routine ListDragAfter(bool isActive, float delay);
    engine::Routine FadeIn();
    engine::Routine ShowFps();
    void ApplyListDrag(bool isActive);
    bool IsBlockingPopupOpen() const;
    engine::RoutineId listDragRoutine_ = 0;
    int logListener_ = 0;
};
