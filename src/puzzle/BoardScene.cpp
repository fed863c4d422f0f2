// Builds the board's part of the game scene: camera, containers, preview, frame, the slot, piece and line
// templates, and the board and touch managers wired to them.
#include "puzzle/BoardScene.h"

#include "engine/core/World.h"
#include "engine/input/Camera.h"
#include "engine/input/Physics2D.h"
#include "engine/render/BuiltinSprites.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "puzzle/BlockCtrl.h"
#include "puzzle/BlockMgr.h"
#include "puzzle/LineCtrl.h"
#include "puzzle/SlotCtrl.h"
#include "puzzle/BoardCursorCtrl.h"
#include "puzzle/TouchMgr.h"
#include "puzzle/ObjectTemplate.h"

using engine::Object;

namespace {

// The glow image stands for a 256-pixel picture at 100 pixels per unit.
std::shared_ptr<engine::Sprite> GlowSprite() {
    static std::shared_ptr<engine::Sprite> s = [] {
        auto dot = engine::BuiltinSprites::Dot();
        // Pixels per unit grow with the dot's width, so the glow measures 2.56 units across at any
        // dot resolution: a 64-pixel dot gets 25 pixels per unit, and 64 / 25 = 2.56.
        return engine::Sprite::Create(dot->texture, {}, {0.5f, 0.5f}, dot->region.width * 100.0f / 256.0f);
    }();
    return s;
}

}  // namespace

const ObjectTemplate& BoardScene::SlotTemplate() {
    // The template is a function-local static because Build stores its address in the board
    // manager, so it has to outlive every board. The lambda only describes a slot; nothing is
    // created until build is called with a parent.
    static const ObjectTemplate t{"Slot", [](Object* parent) {
                                      engine::BuildScope scope;
                                      Object* o = Object::Create("Slot", parent);
                                      o->tag = "Slot";
                                      auto* coll = o->AddComponent<engine::BoxCollider2D>();
                                      auto* slot = o->AddComponent<SlotCtrl>();
                                      // SlotCtrl::Init later sizes this collider from the cell's
                                      // pixel size divided by 100. Handing it over here spares
                                      // Init the component lookup.
                                      slot->coll = coll;
                                      return o;
                                  }};
    return t;
}

const ObjectTemplate& BoardScene::BlockTemplate() {
    static const ObjectTemplate t{"Block", [](Object* parent) {
                                      engine::BuildScope scope;
                                      Object* o = Object::Create("Block", parent);
                                      auto* sr = o->AddComponent<engine::SpriteRenderer>();
                                      sr->sortingOrder = 5;
                                      Object* colour = Object::Create("colorAction", o);
                                      Object* glowObj = Object::Create("glow", o);
                                      auto* glow = glowObj->AddComponent<engine::SpriteRenderer>();
                                      glow->sprite = GlowSprite();
                                      glow->sortingOrder = 15;
                                      // The glow has its own child object, so it can be switched
                                      // on and off without hiding the piece. It starts hidden.
                                      glowObj->SetActive(false);
                                      auto* b = o->AddComponent<BlockCtrl>();
                                      b->sr = sr;
                                      b->colorActionObj = colour;
                                      b->glowRect = glow;
                                      return o;
                                  }};
    return t;
}

const ObjectTemplate& BoardScene::LineTemplate() {
    static const ObjectTemplate t{"Line", [](Object* parent) {
                                      engine::BuildScope scope;
                                      Object* o = Object::Create("Line", parent);
                                      auto* lr = o->AddComponent<engine::LineRenderer>();
                                      lr->SetWidth(0.03f);
                                      lr->sortingOrder = 12;
                                      auto* line = o->AddComponent<LineCtrl>();
                                      // LineCtrl::Awake would look the renderer up if this were
                                      // null. It also switches the renderer to world space, so the
                                      // line's points do not follow the scale of its container.
                                      line->lineRenderer = lr;
                                      return o;
                                  }};
    return t;
}

BoardScene BoardScene::Build(Object* root, Object* canvasParent) {
    engine::BuildScope scope;
    BoardScene b;
    // Without a given root the board gets a new top-level object. The camera, managers, containers
    // and preview all hang from it.
    b.root = root ? root : Object::Create("Board");
    Object* camObj = Object::Create("Main Camera", b.root);
    b.camera = camObj->AddComponent<engine::Camera>();
    b.camera->backgroundColor = {0.16f, 0.18f, 0.22f, 1};

    Object* mgrObj = Object::Create("BlockMgr", b.root);
    b.blockMgr = mgrObj->AddComponent<BlockMgr>();
    Object* touchObj = Object::Create("TouchMgr", b.root);
    b.touchMgr = touchObj->AddComponent<TouchMgr>();
    touchObj->AddComponent<BoardCursorCtrl>();

    BlockMgr* m = b.blockMgr;
    // Slots, pieces and lines get separate containers, so each kind can be placed, scaled or
    // cleared as a group.
    m->slotParent = Object::Create("slotParent", b.root);
    m->blockParent = Object::Create("blockParent", b.root);
    m->lineParent = Object::Create("lineParent", b.root);
    Object* preview = Object::Create("preview", b.root);
    m->previewSr = preview->AddComponent<engine::SpriteRenderer>();
    m->previewSr->sortingOrder = 4;
    m->mainCam = b.camera;
    m->slotTemplate = &SlotTemplate();
    m->blockTemplate = &BlockTemplate();
    m->lineTemplate = &LineTemplate();
    // The frame is an interface object, so it hangs from canvasParent and not from the board's
    // root. The manager and the returned struct share the same pointer.
    b.frame = Object::CreateUI("pictureFrame", canvasParent);
    m->pictureFrameRt = b.frame;
    // Touch handling and board layout must use the same camera, or screen points would not match
    // the cells drawn.
    b.touchMgr->mainCam = b.camera;
    return b;
}
