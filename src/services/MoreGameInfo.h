// One of the maker's other games as the bundle describes it: icon, description image, store links and texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/SystemLanguage.h"

namespace engine {
class Sprite;
}

// A description in one language; "<>" in desc marks a line break.
struct MoreGameDesc {
    SystemLanguage lan = SystemLanguage::English;
    std::string desc;
};

struct MoreGameInfo {
    std::shared_ptr<engine::Sprite> sprite;      // the icon shown in cells; its name identifies the game in analytics
    std::shared_ptr<engine::Sprite> descSprite;  // the large image of the popup
    std::string linkUrl_android;                 // opened by the popup's confirm button
    std::string linkUrl_ios;                     // kept with the entry, not opened by this game
    std::vector<MoreGameDesc> _desc;

    // The icon's name ("" without an icon).
    std::string SpriteName() const;
    // The description for language, else the English one, else none.
    const MoreGameDesc* FindDesc(SystemLanguage language) const;
};
