// The program: reads the command line, sets up folders, clock and randomness, and runs the first scene.
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "CommandLine.h"
#include "app/AutoPlayer.h"
#include "art/PictureExport.h"
#include "app/AutoPlayerScript.h"
#include "app/DueReminders.h"
#include "app/StartupProbe.h"
#include "art/PictureWorker.h"
#include "data/StartupSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileLock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/UiDemoScene.h"
#include "screens/GameSceneBuilder.h"
#include "screens/MainSceneBuilder.h"
#include "screens/TitleSceneBuilder.h"
#include "services/ReminderScheduler.h"
#include "ui/Theme.h"
#include "services/Services.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    app::LaunchOptions opt;
    app::ParseResult parsed = app::CommandLine::Parse(argc, argv, opt);
    if (!parsed.ok) {
        std::cerr << "brindle: " << parsed.error << "\n";
        return 2;
    }
    if (opt.help) {
        std::cout << app::CommandLine::Help("brindle");
        return 0;
    }
    if (opt.version) {
        std::cout << "brindle " << engine::Device::AppVersion() << "\n";
        return 0;
    }
    // Picture export needs no window and no game.
    if (opt.exportPicture > 0 || !opt.exportSheet.empty()) {
        std::string error;
        bool ok = opt.exportPicture > 0
                      ? art::ExportPicture(opt.exportPicture, opt.sizeGiven ? opt.width : 1024, opt.exportFile, &error)
                      : art::ExportSheet(opt.exportSheet, &error);
        if (!ok) std::cerr << "brindle: export failed: " << error << "\n";
        return ok ? 0 : 1;
    }

    if (opt.safeArea) {
        const auto& a = *opt.safeArea;
        engine::Device::SetSafeArea({float(a[0]), float(a[1]), float(a[2]), float(a[3])});
    }
    if (!opt.dataDir.empty()) engine::Paths::SetPersistentDataPath(opt.dataDir);
    if (!opt.cacheDir.empty()) engine::Paths::SetTemporaryCachePath(opt.cacheDir);
    if (opt.seed) engine::Random::InitState(*opt.seed);
    else engine::Random::InitFromEntropy();
    if (opt.fixedStep) engine::Time::UseFixedStep(1.0 / 60.0);
    if (opt.showDueReminders) return ShowDueReminders();
    // One data folder, one running game: a second copy would write over the first one's saves. A folder where no
    // lock can be made (read-only) still starts; its saves fail and are logged as usual.
    const std::string dataDir = engine::Paths::PersistentDataPath();
    std::unique_ptr<engine::FileLock> dataLock;
    if (engine::Paths::EnsureDir(dataDir)) {
        std::string lockError;
        dataLock = engine::FileLock::Acquire(dataDir + "/brindle.lock", 0, &lockError);
        if (!dataLock && lockError.find("held by another") != std::string::npos) {
            std::cerr << "brindle: another copy of the game is already running with the data folder " << dataDir
                      << "; close it first (or start this one with another --data-dir)\n";
            return 1;
        }
        // The log goes beside the saves, so that a run leaves its story with its files.
        engine::Log::SetFile(dataDir + "/brindle.log");
    }
    engine::Log::Info("Assets -> " + engine::Paths::PackageDataPath());
    std::vector<autoplay::TourStep> autoplaySteps;
    if (opt.autoplay) {
        std::string text = autoplay::DefaultTourScript(), error;
        if (!opt.autoplayScript.empty()) {
            std::ifstream in(opt.autoplayScript, std::ios::binary);
            if (!in) {
                std::cerr << "brindle: --autoplay: cannot read " << opt.autoplayScript << "\n";
                return 2;
            }
            text.assign(autoplay::kMaxScriptBytes + 1, '\0');
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<size_t>(in.gcount()));
        }
        auto steps = autoplay::ParseAutoplayScript(text, error);
        if (!steps) {
            std::cerr << "brindle: --autoplay: " << (opt.autoplayScript.empty() ? "the tour" : opt.autoplayScript)
                      << ": " << error << "\n";
            return 2;
        }
        autoplaySteps = std::move(*steps);
    }
    // The data manager's template takes these when it is made.
    StartupSettings& startup = StartupSettings::Current();
    if (opt.noCheckVer) startup.isCheckVer = false;
    if (opt.testMode) startup.isTestMode = true;
    if (opt.dataTest) startup.isDataTest = true;
    // Online for this run, or as services.json says: the version file and bundles then come from the server too.
    ServiceSettings services = Services::Settings();
    if (!opt.serverUrl.empty()) services.UseServer(opt.serverUrl);
    if (services.content == "online") startup.versionFileUrl = services.serverUrl + "/v1/content/version.json";
    Services::SetSettings(services);
    // As if the player had picked it in the language popup: the data manager reads it at start-up.
    if (!opt.language.empty()) {
        engine::Prefs::SetString("language", opt.language);
        startup.language = opt.language;
    }

    engine::RegisterUiDemoScene();
    gamescene::Register();
    titlescene::Register();
    mainscene::Register();
    if (opt.stage > 0) gamescene::SetStartStage(opt.stage);
    if (!engine::Scenes::IsRegistered(opt.scene)) {
        std::cerr << "brindle: --scene: no scene named '" << opt.scene << "'\n";
        return 2;
    }

    engine::AppConfig config;
    config.headless = opt.headless;
    config.width = opt.width;
    config.height = opt.height;
    config.fixedStep = opt.fixedStep;
    config.frames = opt.frames;
    config.screenshot = opt.screenshot;
    engine::ParseRendererChoice(opt.renderer, config.renderer);
    config.frameLog = opt.frameLog;
    // The window comes back as the player left it, unless this run asks for a size.
    config.restoreWindow = !opt.sizeGiven && !opt.headless;
    const ui::ThemeColor deep = ui::Theme::kBackgroundDeep;
    config.backdrop = {deep.R(), deep.G(), deep.B(), 1};
    // In a window, pictures are painted on a worker thread so that no frame waits for them; headless runs keep
    // painting in the frame, where a fixed step then repeats exactly.
    art::PictureWorker::SetBackground(!opt.headless);
    engine::Application application(config);
    std::string error;
    if (!application.Init(error)) {
        std::cerr << "brindle: " << error << "\n";
        return 1;
    }
    engine::Scenes::Load(opt.scene);
    if (opt.autoplay) AutoPlayer::Create(std::move(autoplaySteps), opt.recordTour);
    if (opt.exitOnLoadComplete) StartupProbe::Create(started);
    const int code = application.Run();
    // The reminders handed to the desktop at the quit are in place before the game is gone, and the requests on
    // their way (a cloud save, a score) get a moment to arrive.
    ReminderScheduler::FinishPending(2.0);
    Services::FinishRequests(3.0);
    return code != 0 ? code : AutoPlayer::ExitCode();
}
