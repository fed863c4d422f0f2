// The autoplayer: plays a script of steps through the fingers and the back key, as a player would, reading the
// screen from the scene's objects; the program's exit status says whether every step went through.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/AutoPlayerScript.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Object;
}

class AutoPlayer : public engine::Component {
public:
    std::vector<autoplay::TourStep> steps;
    // When set, a screenshot of the screen after every step goes here ("NN_command.png").
    std::string recordDir;

    // Makes the autoplayer on an object that lives through scene changes.
    static AutoPlayer* Create(std::vector<autoplay::TourStep> steps, std::string recordDir);
    // 0 when every step went through (or the autoplayer never ran), 3 when a step failed.
    static int ExitCode();

    void Start() override;

    // The drags made on boards so far and the boards solved.
    int drags = 0;
    int solved = 0;

private:
    engine::Routine Play();
    engine::Routine RunStep(const autoplay::TourStep& step);

    // Input, as a finger and the back key.
    engine::Routine Tap(engine::Vec2 screen);
    engine::Routine TapObject(engine::Object* obj, const char* what);
    engine::Routine DragFinger(engine::Vec2 from, engine::Vec2 to, int steps, int holdFrames = 0);
    engine::Routine BackKey();
    // A key by its script name ("up", "shift-tab", "enter", ...), pressed `times` times, one a frame.
    engine::Routine PressKey(std::string name, int times);
    // A drag made with the board's cursor: to the piece, Enter, to the target cell, Enter.
    engine::Routine KeyDrag(int fromCell, int toCell);
    engine::Routine WaitUntil(std::function<bool()> condition, double seconds, std::string what);
    engine::Routine Seconds(double t);
    engine::Routine Shot(const std::string& path);

    // Steps.
    engine::Routine WaitForMain(double seconds);
    engine::Routine OpenTab(int page);
    engine::Routine ChooseSizeAndStart(int size);
    engine::Routine SolveBoard(int maxDrags, bool rank);
    engine::Routine OneDrag(bool& made);
    engine::Routine Leave();
    engine::Routine Resume();
    engine::Routine PlayRank();
    engine::Routine ChangeLanguage(const std::string& name);
    engine::Routine Cloud(bool save);
    engine::Routine Help();
    engine::Routine Exit();
    engine::Routine StartNew(int size, int picture);
    engine::Routine StartNext(int size);

    void Fail(const std::string& why);
    bool failed_ = false;
    bool byKeys_ = false;  // the board is played with the keyboard's cursor, not the finger
    int boardDrags_ = 0;
    std::string stepName_;
};
