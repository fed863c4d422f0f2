// Holder of the interface sprite atlas that the scene sets and the help screen reads.
#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/SpriteAtlas.h"

class AtlasMgr : public engine::Component {
public:
    static AtlasMgr* instance;
    std::shared_ptr<engine::SpriteAtlas> ui_sa;

    void Awake() override;
    void OnDestroy() override;
};
