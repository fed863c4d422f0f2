// Controller of the title scene: version, turning loading image, the start-up load, then a fade to black into
// the main scene.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class CanvasScaler;
class Image;
class Text;
}  // namespace engine

class TitleCtrl : public engine::Component {
public:
    // The earliest the fade may start after the main scene's load began, and the fade's length.
    static constexpr double kMinLoadSeconds = 0.5;
    static constexpr float kFadeSeconds = 1.0f;

    // Set in the scene.
    std::function<engine::Object*()> dataMgrTemplate;
    engine::Object* loadingImgRt = nullptr;
    engine::Text* verText = nullptr;
    engine::Text* debugText = nullptr;
    engine::Image* blackPanel = nullptr;
    std::vector<engine::CanvasScaler*> _canvasScaler;

    bool isError = false;
    std::vector<std::string> _log;
    float frequency = 1.0f;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The load-complete callback.
    void Init();
    void ShowDebugLog(const std::string& t);

    // "VER " and the version.
    static std::string VersionText(const std::string& version);

private:
    engine::Routine LoadMainScene();
    engine::Routine ShowFps();
    int logListener_ = 0;
};
