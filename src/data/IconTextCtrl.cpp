// Icon label: waits for the data manager's load, then takes its text from the table and centres icon and text.
#include "data/IconTextCtrl.h"

#include "data/Common.h"
#include "data/LocalTextCtrl.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void IconTextCtrl::TakeParts() {
    if (!text) text = gameObject()->GetComponent<engine::Text>();
    if (!icon) icon = gameObject()->GetComponentInChildren<engine::Image>(true);
}

void IconTextCtrl::OnEnable() {
    if (isInit) return;
    TakeParts();
    if (!localTextKey.empty()) StartRoutine(SetTextWhenReady());
}

void IconTextCtrl::LocalTextKey(const std::string& key) {
    localTextKey = key;
    if (key.empty()) return;
    TakeParts();
    StartRoutine(SetTextWhenReady());  // does nothing while inactive; activation starts it then
}

void IconTextCtrl::IconText(const std::string& value) {
    TakeParts();
    if (text) text->text = value;
    SetIconAndTextPosition();
}

void IconTextCtrl::SetIconAndTextPosition() {
    TakeParts();
    if (!text || !icon || !text->rect() || !icon->rect()) return;
    const float iw = icon->PreferredWidth();
    const float tw = text->PreferredWidth();
    icon->rect()->anchoredPosition = {-0.5f * iw - 0.5f * tw - 10.0f, 0.0f};
    text->rect()->anchoredPosition = {(10.0f + 0.5f * iw) * 0.5f, text->rect()->anchoredPosition.y};
}

engine::Routine IconTextCtrl::SetTextWhenReady() {
    // Each wait is skipped when its condition already holds, so no frame is lost once both hold.
    if (!LocalTextCtrl::IsDataMgrPresent()) co_await engine::Until([] { return LocalTextCtrl::IsDataMgrPresent(); });
    if (!LocalTextCtrl::IsDataReady()) co_await engine::Until([] { return LocalTextCtrl::IsDataReady(); });
    Common::SetIconText(this);
    isInit = true;
}
