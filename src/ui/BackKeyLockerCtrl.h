// Locks the back key while its object is active.
#pragma once
#include "engine/core/Component.h"

class BackKeyLockerCtrl : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Register();
};
