// The toolkit's demonstration scene "ui-demo": world sprites, lines and particles under a canvas holding every
// widget, a recycling grid of 500 cells and the own names of the game's 29 languages.
#pragma once
#include <string>
#include <vector>

namespace engine {

struct DemoLanguage {
    const char* ownName;
    const char* hint;  // CJK face choice
};

const std::vector<DemoLanguage>& DemoLanguages();
void RegisterUiDemoScene();
inline constexpr const char* kUiDemoScene = "ui-demo";

}  // namespace engine
