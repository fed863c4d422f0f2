// Building blocks for the scene builders: canvases, panels, labels, buttons and popups in the game's theme.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "ui/Theme.h"

namespace engine {
class Button;
class Canvas;
class CanvasScaler;
class Image;
class Sprite;
class SpriteAtlas;
}  // namespace engine
class ConfirmPopupCtrl;
class ToastCtrl;
struct RankInfo;

// One leaderboard row (rank, grade mark, name, points) as the game screen shows the player's own entry.
class RankRowView : public engine::Component {
public:
    engine::Image* back = nullptr;
    engine::Image* gradeIcon = nullptr;
    engine::Text* rankText = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* pointText = nullptr;
    // Fills the row; no entry shows "-" for rank and points.
    void Init(const RankInfo* info, bool isList);
};

namespace uifactory {

engine::Color ToColor(ui::ThemeColor c);

// The interface sprites painted by the art library, wrapped once per run into an atlas.
std::shared_ptr<engine::SpriteAtlas> UiAtlas();
// A sprite of that atlas; null (and a log line) for an unknown name.
std::shared_ptr<engine::Sprite> UiSprite(const std::string& name);

// Where an interface object sits in its parent: anchors, pivot, anchored position and size.
struct Place {
    engine::Vec2 anchorMin{0.5f, 0.5f};
    engine::Vec2 anchorMax{0.5f, 0.5f};
    engine::Vec2 pos{};
    engine::Vec2 size{100, 100};
    engine::Vec2 pivot{0.5f, 0.5f};

    // Centred on the anchor point (x, y in 0..1 of the parent).
    static Place At(float ax, float ay, engine::Vec2 pos, engine::Vec2 size) {
        return {{ax, ay}, {ax, ay}, pos, size, {0.5f, 0.5f}};
    }
    static Place Centre(engine::Vec2 pos, engine::Vec2 size) { return At(0.5f, 0.5f, pos, size); }
    // Covers the whole parent.
    static Place Fill() { return {{0, 0}, {1, 1}, {}, {0, 0}, {0.5f, 0.5f}}; }
};

// A root canvas against the 1080 x 1920 reference; scalerOut receives its scaler.
engine::Object* MakeCanvas(const std::string& name, int sortingOrder, float matchWidthOrHeight,
                           engine::CanvasScaler** scalerOut = nullptr, engine::Canvas** canvasOut = nullptr);
// An empty interface object.
engine::Object* Node(engine::Object* parent, const std::string& name, const Place& place);
// An image: a named atlas sprite (sliced when the sprite has borders) or, with no sprite name, a flat colour.
engine::Image* MakeImage(engine::Object* parent, const std::string& name, const Place& place,
                         const std::string& spriteName, ui::ThemeColor color = ui::Theme::kWhiteText);
// A rounded panel of the theme colour.
engine::Image* Panel(engine::Object* parent, const std::string& name, const Place& place, ui::ThemeColor color,
                     bool dark = false);
engine::Text* Label(engine::Object* parent, const std::string& name, const Place& place, const std::string& text,
                    int fontSize, ui::ThemeColor color, engine::TextAnchor align = engine::TextAnchor::MiddleCenter,
                    bool bold = false);

enum class ButtonStyle { Primary, Normal, Accent };
// A rounded button with a centred label; labelOut receives the label.
engine::Button* TextButton(engine::Object* parent, const std::string& name, const Place& place,
                           const std::string& text, ButtonStyle style = ButtonStyle::Normal,
                           engine::Text** labelOut = nullptr);
// A button made of one icon sprite, tinted; with a round backing when backed.
engine::Button* IconButton(engine::Object* parent, const std::string& name, const Place& place,
                           const std::string& spriteName, ui::ThemeColor tint, bool backed = false);
// A round button with an icon over a caption (hint, retry, share ...).
engine::Button* ActionButton(engine::Object* parent, const std::string& name, const Place& place,
                             const std::string& spriteName, const std::string& caption, ButtonStyle style);

// The confirmation popup's objects (dark panel, frame, message, two buttons, back-key locker) under a
// full-screen parent; the popup starts inactive.
ConfirmPopupCtrl* BuildConfirmPopup(engine::Object* parent);

// The player's leaderboard row (inactive parts filled by RankRowView::Init).
RankRowView* BuildRankRow(engine::Object* parent, const std::string& name, const Place& place);

// The scene's short notice on parent; after every share it tells where the picture went and that the text is on
// the clipboard.
ToastCtrl* BuildShareNotice(engine::Object* parent);

}  // namespace uifactory
