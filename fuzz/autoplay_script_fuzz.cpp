// Fuzz target: any text as an autoplayer script must parse into bounded steps or fail with a message naming a line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/AutoPlayerScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto steps = autoplay::ParseAutoplayScript(text, error);
    if (!steps) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    if (steps->size() > autoplay::kMaxScriptSteps) std::abort();
    // What parsed once must parse again from its own lines, to the same steps.
    std::string again;
    for (const auto& s : *steps) {
        if (s.source.size() > autoplay::kMaxLineBytes) std::abort();
        (void)autoplay::StepName(s.kind);
        again += s.source + "\n";
    }
    auto reparsed = autoplay::ParseAutoplayScript(again, error);
    if (!reparsed || reparsed->size() != steps->size()) std::abort();
    for (size_t i = 0; i < steps->size(); ++i)
        if ((*reparsed)[i].kind != (*steps)[i].kind || (*reparsed)[i].number != (*steps)[i].number ||
            (*reparsed)[i].text != (*steps)[i].text)
            std::abort();
    return 0;
}
