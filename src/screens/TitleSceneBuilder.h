// The title scene "titleScene": the game's name, a turning loading image, the version, and TitleCtrl.
#pragma once

namespace engine {
class Scene;
}
class TitleCtrl;

namespace titlescene {

inline constexpr const char* kName = "titleScene";

void Register();
TitleCtrl* Build(engine::Scene& scene);

}  // namespace titlescene
