// Controller of the game scene: its phases and buttons, the object pool and score board, the panels and
// popups over the board, and the host the board reaches the scene through.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/Types.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "puzzle/BoardHost.h"
#include "puzzle/ObjectTemplate.h"

namespace engine {
class Button;
class Canvas;
class CanvasScaler;
class Image;
class SpriteAtlas;
class Text;
}  // namespace engine
class ConfirmPopupCtrl;
class HelpCtrl;
class PictureGridAdapter;
class PieceSelectorCtrl;
class RankRowView;
class SharePictureCtrl;

class GameMgr : public engine::Component {
public:
    static GameMgr* instance;

    // 0.5625 divided by the play area's width/height ratio.
    float aspectDiffRatio = 1;
    // Where the board and the interface are laid out, in screen pixels: the safe area, or the whole screen.
    engine::Rect playArea{0, 0, 1080, 1920};
    // Every object ever made by GetObj, active or parked.
    std::vector<engine::Object*> _objPool;

    // Set in the scene.
    engine::Object* touchBlockPanel = nullptr;
    engine::Component* confirmPopupCtrl = nullptr;
    engine::Component* settingPopupCtrl = nullptr;
    engine::Text* scoreText = nullptr;  // moves / limit
    // The rank game's information board and panels.
    engine::Text* remainTimeText = nullptr;
    engine::Text* rankScoreText = nullptr;
    engine::Object* warningPanel = nullptr;   // blinks while 10 seconds or less remain
    engine::Object* progressPanel = nullptr;  // busy while a rank score is being posted
    // The interface phase last set (1 to 5); 0 before the first.
    int gameUISeq = 0;

    Grade currentGrade = Grade::None;

    // --- The game screen (GameMgrUi.cpp, GameMgrFlow.cpp) ----------------------------------------
    // Set in the scene.
    std::function<engine::Object*()> dataMgrTemplate;  // makes the data manager when the scene has none
    engine::Button* backBtn = nullptr;
    engine::Button* helpBtn = nullptr;
    engine::Button* exitBtn = nullptr;
    engine::Button* exitBtn2 = nullptr;
    engine::Button* againBtn = nullptr;
    engine::Button* settingBtn = nullptr;
    engine::Button* puzzleStartBtn = nullptr;
    engine::Button* showHintBtn = nullptr;
    engine::Button* sharePictureBtn = nullptr;
    engine::Button* sharePictureBtn_small = nullptr;
    engine::Button* boastBtn = nullptr;
    std::vector<engine::Button*> _countBtn;  // index 0 is the 3 x 3 size
    engine::Text* titleText = nullptr;
    engine::Object* pieceSelector = nullptr;
    engine::Object* scoreBoard = nullptr;
    engine::Image* gradeIcon = nullptr;
    engine::Text* gradeText = nullptr;
    engine::Object* nextStageSelector = nullptr;
    PictureGridAdapter* nextPictureGridAdapter = nullptr;
    engine::Object* rankGameInfoBoard = nullptr;
    RankRowView* myRankItemCtrl = nullptr;
    std::shared_ptr<engine::SpriteAtlas> ui_sa;
    engine::Text* debugText = nullptr;
    HelpCtrl* helpCtrl = nullptr;
    engine::Object* settingCtrl = nullptr;
    engine::Component* moreGamePopupCtrl = nullptr;
    SharePictureCtrl* sharePictureCtrl = nullptr;
    std::vector<engine::CanvasScaler*> _canvasScaler;
    std::vector<engine::CanvasScaler*> _canvasScaler2;
    engine::Canvas* rescaleCanvas = nullptr;

    // State.
    bool isError = false;
    std::vector<std::string> _log;  // the newest error entries, at most 10
    float frequency = 1.0f;         // seconds between two frame-rate read-outs
    bool isRecommendedBtnActionNow = false;
    float moveTime = 1.0f;
    engine::Ease moveEasetype = engine::Ease::EaseInOutCubic;

    // The scene starts: content now, or once the data manager has loaded.
    void Start() override;
    // (Re)starts the content for the data manager's stage, unfinished puzzle and mode.
    void Init();
    void StartRankGame();
    void InitButtons();
    engine::Routine CheckAvailableCountBtn();
    void SetCountBtnListener(engine::Button* btn, int step, int idx);
    void SetPieceCountButton(int idx);
    // The "{0} pieces" line under each size button, in the current language (blank before the table has loaded).
    void SetPiecesText();
    engine::Routine RecommendedBtnAction(engine::Button* btn);
    void MoveOutScoreBoard();
    void MoveInNextList();
    void MoveInMyRankItem();
    // Every way out of the scene: the unfinished puzzles are written first.
    void GoMainScene();
    // Shares the player's last rank result.
    void Boast();
    void ShowDebugLog(const std::string& t);
    engine::Routine ShowFps();
    // The confirmation popup of the scene (confirmPopupCtrl as its own type), or null.
    ConfirmPopupCtrl* ConfirmPopup() const;
    // The width of the first canvas in canvas units (the distance of the panel slides).
    float CanvasWidth() const;

private:
    void AdaptScreen();
    void ShowGrade(Grade g);
    void OnLog(const std::string& text, const std::string& stackTrace, int type);
    int logListener_ = 0;
    engine::RoutineId fpsRoutine_ = 0;
    std::unique_ptr<BoardHost> boardHost_;  // what the board of this scene reaches the scene through

public:
    void Awake() override;
    void OnDestroy() override;

    // An active object named after its template: a parked one of that name from the pool, else a new one.
    // With no template, the template registered under name is used.
    engine::Object* GetObj(const std::string& name, const ObjectTemplate* templ, engine::Vec3 position,
                           engine::Object* parent, bool isLocalPosition);
    // Redraws the moves / limit of the score board.
    void RefreshScoreBoard();
    // Switches the interface phase: 3 the score screen of a cleared stage, 5 the end of a rank game.
    void SetGameUI(int seq);
    // Waits until the confirmation popup is free, then shows it; a request is never dropped.
    engine::Routine ShowConfirmPopup(std::string contentStr, std::string yesStr, std::string noStr,
                                     std::function<void()> cb);

    // Templates that GetObj finds by name when none is passed.
    static void RegisterTemplate(const ObjectTemplate& t);

private:
    static std::map<std::string, ObjectTemplate>& Templates();
};
