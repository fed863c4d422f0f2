// The screens' label calls (show a table text and keep it for redrawing); the registry is LocalMgr's.
#pragma once

#include <string>

#include "data/SystemLanguage.h"

namespace engine {
class Text;
}

class LocalLabels {
public:
    // Shows key's text on label and keeps it for redrawing; a language code shows that language's own name and
    // is not kept. Before the table is loaded the label is only kept, and drawn by the next ResetLocalizedText.
    // The registry belongs to one scene: the first registration in another scene empties it.
    static void SetLocalText(engine::Text* label, const std::string& key);
    // Takes label out of redrawing (it now shows a text that is not from the table).
    static void RemoveFromLocalizedText(engine::Text* label);
    // Redraws every kept label in the current language.
    static void ResetLocalizedText();
    static size_t Count();
    // The language hint of a label written in a language: its locale ("ko_KR", "zh_Hans_CN", "th_TH").
    static std::string FontHint(SystemLanguage language);
};
