// An editable single-line text: a tap focuses it and starts the platform's text input; typed text is appended,
// "\b" erases a character and a line feed ends the edit.
#pragma once
#include <functional>
#include <string>

#include "engine/ui/EventSystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Text;

class InputField : public Component, public IPointerClickHandler, public ISelectHandler, public IDeselectHandler {
public:
    Text* textComponent = nullptr;
    Text* placeholder = nullptr;  // shown while the text is empty and the field is not focused
    int characterLimit = 0;       // code points; 0 is no limit
    bool interactable = true;
    UiEvent<const std::string&> onValueChanged;
    UiEvent<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    // The platform starts and stops its text input here (an on-screen keyboard, SDL text events).
    static std::function<void(bool on)> textInputHook;

    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

private:
    void Show();
    std::string text_;
    bool focused_ = false;
    float blink_ = 0;
};

}  // namespace engine
