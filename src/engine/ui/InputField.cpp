// Text field editing from the frame's text input.
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"

namespace engine {

// Edits text at its end from the characters typed each frame and mirrors it into a text component.
// A click or selection starts editing; deselection, disabling or a line break ends it, and the
// shared hook, when set, is told of both. While focused, Update applies the typed characters to a
// decoded copy and passes it to SetText, which enforces the limit, stores the text and reports
// changes.
std::function<void(bool)> InputField::textInputHook;

void InputField::SetText(const std::string& t) {
    std::u32string cps = utf8::Decode(t);
    if (characterLimit > 0 && static_cast<int>(cps.size()) > characterLimit) cps.resize(characterLimit);
    std::string clean = utf8::Encode(cps);
    // Unchanged text raises no event, so a listener may set the same text again without looping.
    if (clean == text_) {
        Show();
        return;
    }
    text_ = clean;
    Show();
    onValueChanged.Invoke(text_);
}

void InputField::ActivateInputField() {
    if (focused_ || !interactable || !IsActiveAndEnabled()) return;
    focused_ = true;
    blink_ = 0;
    if (textInputHook) textInputHook(true);
    Show();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the callbacks, so a nested call returns early and onEndEdit fires once per
    // edit.
    focused_ = false;
    if (textInputHook) textInputHook(false);
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::Show() {
    if (textComponent) {
        bool caret = focused_ && std::fmod(blink_, 1.0f) < 0.5f;
        // The caret is added only to the displayed string, never to text_.
        textComponent->text = text_ + (caret ? "|" : "");
    }
    if (placeholder) placeholder->SetEnabled(text_.empty() && !focused_);
}

void InputField::Update() {
    if (!focused_) {
        Show();
        return;
    }
    blink_ += Time::unscaledDeltaTime();
    const std::string& typed = Input::TextInput();
    if (!typed.empty()) {
        std::u32string cps = utf8::Decode(text_);
        bool ended = false;
        for (char32_t c : utf8::Decode(typed)) {
            if (c == '\b') {
                if (!cps.empty()) cps.pop_back();
            } else if (c == '\n' || c == '\r') {
                ended = true;
                break;
            } else if (c >= 0x20 && (characterLimit <= 0 || static_cast<int>(cps.size()) < characterLimit)) {
                cps.push_back(c);
            }
        }
        // Runs before the edit ends, so onValueChanged precedes onEndEdit and both get the final
        // text.
        SetText(utf8::Encode(cps));
        blink_ = 0;
        if (ended) {
            if (EventSystem::current && EventSystem::current->currentSelectedGameObject() == gameObject())
                EventSystem::current->SetSelectedGameObject(nullptr);
            DeactivateInputField();
        }
    }
    Show();
}

void InputField::OnDisable() { DeactivateInputField(); }
void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() { ActivateInputField(); }
void InputField::OnDeselect() { DeactivateInputField(); }

}  // namespace engine
