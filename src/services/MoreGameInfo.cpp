// Lookups on an other-game entry.
#include "services/MoreGameInfo.h"

#include "engine/render/Sprite.h"

// Finds an entry's icon name and its text by scanning _desc up to twice, so the first duplicate
// wins and the returned pointer lasts only while _desc is unchanged.
std::string MoreGameInfo::SpriteName() const { return sprite ? sprite->name : std::string(); }

const MoreGameDesc* MoreGameInfo::FindDesc(SystemLanguage language) const {
    for (const auto& d : _desc)
        if (d.lan == language) return &d;
    for (const auto& d : _desc)
        if (d.lan == SystemLanguage::English) return &d;
    return nullptr;
}
