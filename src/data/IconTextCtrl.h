// A label with an icon beside it, laid out as one centred pair; its text comes from the table or from code.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Image;
class Text;
}

class IconTextCtrl : public engine::Component {
public:
    std::string localTextKey;
    engine::Text* text = nullptr;
    engine::Image* icon = nullptr;
    bool isInit = false;

    // Takes a table key and shows it once the data has loaded.
    void LocalTextKey(const std::string& key);
    // Shows a text that does not come from the table.
    void IconText(const std::string& value);
    // Puts the icon left of the label so that the pair is centred: icon at (-iw/2 - tw/2 - 10, 0),
    // label at ((10 + iw/2) / 2, its y).
    void SetIconAndTextPosition();

    void OnEnable() override;

private:
    void TakeParts();
    engine::Routine SetTextWhenReady();
};
