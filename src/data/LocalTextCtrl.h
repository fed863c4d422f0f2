// A label that shows one table key, filled in as soon as the game's data has loaded.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class LocalTextCtrl : public engine::Component {
public:
    std::string localTextKey;
    engine::Text* text = nullptr;
    bool isInit = false;

    void OnEnable() override;

    // True when an object named "DataMgr" exists and its data manager has finished loading.
    static bool IsDataReady();
    static bool IsDataMgrPresent();

private:
    engine::Routine SetTextWhenReady();
};
