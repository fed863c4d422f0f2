// Registers its close button with the popup stack while the button is active.
#pragma once
#include "engine/core/Component.h"

class CloseBtnCtrl : public engine::Component {
public:
    // A permanent button stays registered after being pressed while its object is switched on.
    bool isDontRemove = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Register();
};
