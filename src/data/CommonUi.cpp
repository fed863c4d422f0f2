// Slide moves of popups and panels, the interface atlas of the current scene and the store page address.
#include <nlohmann/json.hpp>

#include <map>

#include "data/Common.h"
#include "engine/core/Log.h"
#include "engine/core/Component.h"
#include "engine/platform/Paths.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/tween/Tweens.h"

namespace {

// Far enough outside the 1080-wide reference canvas for a full-width popup to be out of sight.
constexpr float kOffScreenX = 2000;
// Used when the settings name no store page.
constexpr const char* kDefaultMarketUrl = "https://store.brindle.invalid/apps/brindle-puzzle";

// What the Set functions leave for the Get functions. The map shares ownership, so a registered
// atlas stays alive until it is replaced or erased.
struct UiState {
    std::map<SCENE, std::shared_ptr<engine::SpriteAtlas>> atlases;
    std::function<SCENE()> sceneSource;
    std::string marketUrl;  // "" until read or set
};
// Built on the first call, so it is ready even for code that runs while other globals are still
// being set up.
UiState& State() {
    static UiState s;
    return s;
}

// The shared core of the four moves: the tween hands each in-between position to a callback that
// writes it to the rectangle. A null object, or one without a rectangle, is logged and gives 0
// with no tween started.
engine::TweenId Slide(engine::Object* rt, engine::Vec2 from, engine::Vec2 to, float t, float delay, engine::Ease ease) {
    if (!rt || !rt->rect) {
        engine::Log::Error("Slide Error -> not an interface object");
        return 0;
    }
    engine::TweenArgs args;
    args.time = t;
    args.delay = delay;
    args.ease = ease;
    // The rectangle belongs to rt, and the tween is owned by rt, so it cannot outlive the object.
    engine::RectTransform* rect = rt->rect.get();
    return engine::Tweens::Vector2(rt, from, to, args, [rect](engine::Vec2 v) { rect->anchoredPosition = v; });
}

// A missing file, broken JSON or an absent key falls back quietly. Only a "marketUrl" that is
// present but empty or not a text is worth a warning.
std::string ReadMarketUrlSetting() {
    const std::string path = engine::Paths::PackageDataPath() + "/settings.json";
    std::string text;
    if (!engine::ReadFile(path, text)) return kDefaultMarketUrl;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return kDefaultMarketUrl;
    auto it = doc.find("marketUrl");
    if (it == doc.end()) return kDefaultMarketUrl;
    // The type is tested first because get<std::string>() throws on any other type.
    if (!it->is_string() || it->get<std::string>().empty()) {
        engine::Log::Warning("Settings -> marketUrl: expected an address");
        return kDefaultMarketUrl;
    }
    return it->get<std::string>();
}

}  // namespace

// Placing the object before the tween starts puts it out of sight through the delay too. With py =
// -40 it jumps to (2000, -40) now and ends at (0, -40).
engine::TweenId Common::MoveFromRight(engine::Object* rt, float t, float py, float delay, engine::Ease easeType) {
    if (rt && rt->rect) rt->rect->anchoredPosition = {kOffScreenX, py};
    return Slide(rt, {kOffScreenX, py}, {0, py}, t, delay, easeType);
}

// The cubic ease-in starts slowly: halfway through the time it has covered 0.5 cubed, or 0.125, of
// the way, so x is still -1750.
engine::TweenId Common::MoveFromLeft(engine::Object* rt, float t, float py, float delay) {
    if (rt && rt->rect) rt->rect->anchoredPosition = {-kOffScreenX, py};
    return Slide(rt, {-kOffScreenX, py}, {0, py}, t, delay, engine::Ease::EaseInCubic);
}

// The start is read at the time of the call, not when the delay ends. If the current y differs
// from py the move is diagonal: from (0, 100) with py = 0 it ends at (2000, 0).
engine::TweenId Common::MoveToRight(engine::Object* rt, float t, float py, float delay, engine::Ease easeType) {
    // The zero vector only stands in for an unusable object, which Slide then refuses.
    engine::Vec2 from = rt && rt->rect ? rt->rect->anchoredPosition : engine::Vec2{};
    return Slide(rt, from, {kOffScreenX, py}, t, delay, easeType);
}

// The cubic ease-out leaves fast: starting from x = 0, it is at -1750 halfway through the time.
engine::TweenId Common::MoveToLeft(engine::Object* rt, float t, float py, float delay) {
    engine::Vec2 from = rt && rt->rect ? rt->rect->anchoredPosition : engine::Vec2{};
    return Slide(rt, from, {-kOffScreenX, py}, t, delay, engine::Ease::EaseOutCubic);
}

std::shared_ptr<engine::SpriteAtlas> Common::GetUISpriteAtlas() {
    auto& s = State();
    const SCENE scene = s.sceneSource ? s.sceneSource() : SCENE::Main;
    // Scenes other than Game share the Main entry, as does the time before a scene source is set.
    // Null means no atlas is registered under that entry.
    auto it = s.atlases.find(scene == SCENE::Game ? SCENE::Game : SCENE::Main);
    return it == s.atlases.end() ? nullptr : it->second;
}

// Passing null removes the entry and drops its reference, so the map never holds a null atlas.
void Common::SetUISpriteAtlas(SCENE scene, std::shared_ptr<engine::SpriteAtlas> atlas) {
    auto& atlases = State().atlases;
    if (atlas) atlases[scene] = std::move(atlas);
    else atlases.erase(scene);
}

void Common::SetCurrentSceneSource(std::function<SCENE()> source) { State().sceneSource = std::move(source); }

// Looks for the capital letter anywhere in the text, so "A" and "A_plus" both give gold. "D", "F"
// and an empty text fall to the normal box.
std::string Common::GetRankItemSpriteName(const std::string& grade) {
    if (grade.find('A') != std::string::npos) return "rank_box_gold";
    if (grade.find('B') != std::string::npos) return "rank_box_silver";
    if (grade.find('C') != std::string::npos) return "rank_box_bronze";
    return "rank_box_normal";
}

// A missing atlas and a missing sprite are logged differently, though the caller gets null for
// both.
std::shared_ptr<engine::Sprite> Common::GetRankItemSprite(const std::string& grade) {
    auto atlas = GetUISpriteAtlas();
    const std::string name = GetRankItemSpriteName(grade);
    if (!atlas) {
        engine::Log::Error("NO SPRITE ATLAS -> " + name);
        return nullptr;
    }
    auto sprite = atlas->GetSprite(name);
    if (!sprite) engine::Log::Error("NO SPRITE -> " + name);
    return sprite;
}

// The first call reads the file and keeps the answer. The built-in address is kept too, so a
// missing file is not tried again until SetMarketUrl is given "".
std::string Common::GetMarketUrl() {
    auto& s = State();
    if (s.marketUrl.empty()) s.marketUrl = ReadMarketUrlSetting();
    return s.marketUrl;
}

void Common::SetMarketUrl(const std::string& url) { State().marketUrl = url; }
