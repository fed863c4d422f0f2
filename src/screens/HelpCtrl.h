// The paged help screen: pages side by side on a strip, turned by buttons (wrapping) or by flicking and
// dragging the strip, with a row of dots for the page in view.
#pragma once

#include <array>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

class HelpCtrl : public engine::Component {
public:
    static constexpr float kPageWidth = 1080;

    // Set in the scene.
    static constexpr int kIllustrationWidth = 820;
    static constexpr int kIllustrationHeight = 760;
    std::vector<engine::Object*> _content;
    // Painted when the help opens and dropped when it closes.
    std::vector<engine::Image*> _illustration;
    engine::Button* prevBtn = nullptr;
    engine::Button* nextBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Object* dotTemplate = nullptr;
    engine::Object* contentParentRt = nullptr;
    // Localised texts of the pages (title, body) and their keys, refreshed on every Show.
    std::vector<std::pair<engine::Text*, std::string>> _pageText;

    // State.
    bool isInit = false;
    int contentIdx = 0;
    std::vector<engine::Image*> _dot;
    std::array<bool, 2> _isTouchIng{false, false};
    std::array<engine::Vec2, 2> _touchPos{};
    engine::Vec2 startPos, dragPos, oriPos;
    float touchTime = 0;
    bool isDragX = false;
    bool isIgnoreCheckTouch = false;

    // Opens the help on page idx; -1 keeps the page last shown.
    void Show(int idx);
    void GoPrev();
    void GoNext();

    void Update() override;
    void OnDisable() override;

    // The help screen's objects under a full-screen parent, with the six illustrated pages; starts inactive.
    static HelpCtrl* Build(engine::Object* parent);

private:
    void SetUp();
    void PaintIllustrations();
    void UpdateDots();
    void PlaceStrip(int page);
    void MoveToContent();
    float StripX() const;
    engine::Routine TouchAtEndOfFrame(bool isStart, engine::Vec2 position, int idx);
    void HandleTouch(bool isStart, engine::Vec2 position, int idx);
    void EndTouch(engine::Vec2 endPos, int idx);
    engine::Routine DecidePage(engine::Vec2 endPos);
    engine::Routine ReleaseTouchLater(double seconds);
    engine::RoutineId releaseRoutine_ = 0;
};
