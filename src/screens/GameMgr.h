// Controller of the game scene. So far: the screen-shape factor, the object pool, the score board hook
// and the panels and popups the board looks at.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "data/Types.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "screens/ObjectTemplate.h"

namespace engine {
class Text;
}

class GameMgr : public engine::Component {
public:
    static GameMgr* instance;

    // 0.5625 divided by the screen's width/height ratio.
    float aspectDiffRatio = 1;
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

    Grade currentGrade = Grade::None;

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
