// A short notice near the bottom of the screen that fades in, stays a few seconds and fades out (where a shared
// picture went, that a text is on the clipboard).
#pragma once
#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class ToastCtrl : public engine::Component {
public:
    static ToastCtrl* instance;
    static constexpr double kFadeSeconds = 0.25;
    static constexpr double kShowSeconds = 3.0;

    engine::Image* panel = nullptr;
    engine::Text* text = nullptr;

    // Shows the text (a new notice replaces the one on screen); an empty text shows nothing.
    void Show(const std::string& message);
    // The notice of this scene, when there is one.
    static void ShowNotice(const std::string& message);
    bool IsShown() const;

    void Awake() override;
    void OnDestroy() override;

    // The notice's objects at the bottom of parent, inactive until shown.
    static ToastCtrl* Build(engine::Object* parent);

private:
    engine::Routine Run();
};
