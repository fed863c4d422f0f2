// Start-up: the data manager is made (or reused), its load completes, the main scene loads held at 90 % and opens
// after at least half a second and a one-second fade to black.
#include "screens/TitleCtrl.h"

#include "screens/SceneStart.h"
#include "screens/TestLogOverlay.h"

#include <cmath>

#include "data/DataMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/ColorTweens.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "screens/MainMgr.h"
#include "screens/ProgressCtrl.h"
#include "ui/LocalLabels.h"

// Carries the title scene from its start to the main scene. Awake fits the canvases and listens to
// the log, Start joins the data manager, and Init, called at once or when the load completes,
// starts the main scene's load and, in test mode, the frame-rate read-out. Errors from the log go
// through ShowDebugLog to the same label as the read-out. OnDestroy takes back both registrations,
// as each holds this object.
std::string TitleCtrl::VersionText(const std::string& version) { return "VER " + version; }

void TitleCtrl::Awake() {
    const engine::Vec2 screen = engine::Device::ScreenSize();
    // 0.5625 is 9:16, as in the 1080 x 1920 reference. A narrower screen such as 1080 x 2400
    // (0.45) fits the width, a wider one the height, so the layout is not cut off.
    const float r = screen.y > 0 ? screen.x / screen.y : 0.5625f;
    for (engine::CanvasScaler* s : _canvasScaler)
        if (s) s->matchWidthOrHeight = r <= 0.5625f ? 0.f : 1.f;
    logListener_ = engine::Log::AddListener([this](const std::string& text, const std::string& stack, engine::LogType t) {
        if (t == engine::LogType::Log || t == engine::LogType::Warning) return;
        ShowDebugLog("logString : " + text + "\nstackTrace : " + stack + "\ntype : " + engine::Log::TypeName(t));
    });
}

void TitleCtrl::OnDestroy() {
    if (logListener_) engine::Log::RemoveListener(logListener_);
    logListener_ = 0;
    if (DataMgr::instance) DataMgr::instance->loadDataCompleteDelegate.Remove(this);
}

void TitleCtrl::Start() {
    if (blackPanel) {
        blackPanel->gameObject()->SetActive(true);
        blackPanel->SetAlpha(0);
    }
    (void)StartRoutine(ProgressCtrl::Turn(loadingImgRt));
    if (verText) verText->text = VersionText(engine::Device::AppVersion());
    JoinDataMgr(this, SCENE::Title, dataMgrTemplate, [this] { Init(); }, "Title");
}

void TitleCtrl::Init() {
    // Removed first, so that a later load does not start the main scene a second time.
    if (DataMgr::instance) DataMgr::instance->loadDataCompleteDelegate.Remove(this);
    LocalLabels::ResetLocalizedText();
    (void)StartRoutine(LoadMainScene());
    if (DataMgr::instance && DataMgr::instance->isTestMode) (void)StartRoutine(ShowFps());
}

engine::Routine TitleCtrl::LoadMainScene() {
    std::shared_ptr<engine::AsyncOperation> op = engine::Scenes::LoadAsync("MainScene");
    op->allowSceneActivation = false;
    double t = 0;
    while (!op->isDone) {
        // A held load waits at 0.9, so isDone cannot be the signal here. The small tolerance lets
        // summed frame times that end just under 0.5 pass.
        if (op->progress >= 0.9f && t >= kMinLoadSeconds - 1e-6) {
            if (blackPanel) engine::AlphaTween(blackPanel, 0.f, 1.f, {.time = kFadeSeconds, .ease = engine::Ease::Linear});
            co_await engine::Seconds(kFadeSeconds);
            op->allowSceneActivation = true;
            co_return;
        }
        co_await engine::NextFrame();
        t += engine::Time::deltaTime();
    }
    // Done before the fade could start: nothing is held back any more.
    op->allowSceneActivation = true;
}

void TitleCtrl::ShowDebugLog(const std::string& t) { AppendTestLog(_log, isError, debugText, t); }

engine::Routine TitleCtrl::ShowFps() {
    co_await FpsReadout(&isError, debugText, frequency);
}
