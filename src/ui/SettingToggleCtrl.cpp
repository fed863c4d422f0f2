// Switch animation: colour and knob move together over distance / 400 seconds with the default ease.
#include "ui/SettingToggleCtrl.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "screens/UiFactory.h"

using uifactory::Place;
namespace Theme = ui::Theme;

// Builds a two-state switch and shows its state, at once or by sliding. Build creates the track
// and knob and fills in the end positions and colours; Set picks the pair for the wanted state and
// either writes it directly or starts two tweens from the present values. TimeTo gives both tweens
// one duration, measured from where the knob is now: a full slide from -33 to 33 takes 66 / 400 =
// 0.165 seconds, and one reversed halfway takes half that.
float SettingToggleCtrl::TimeTo(bool isOn) const {
    if (!handleRt || !handleRt->rect) return 0;
    return engine::Vec2::Distance(handleRt->rect->anchoredPosition, isOn ? pos_on : pos_off) / 400.f;
}

void SettingToggleCtrl::Set(bool isOn, bool isInit) {
    const engine::Color colour = isOn ? color_on : color_off;
    const engine::Vec2 pos = isOn ? pos_on : pos_off;
    if (isInit) {
        if (backGroundImage) backGroundImage->color = colour;
        if (handleRt && handleRt->rect) handleRt->rect->anchoredPosition = pos;
        return;
    }
    const float time = TimeTo(isOn);
    // An unfinished slide would otherwise go on writing the same colour and position as the new
    // one.
    engine::Tweens::StopAll(gameObject());
    engine::TweenArgs args;
    args.time = time;
    if (backGroundImage) {
        engine::Image* track = backGroundImage;
        engine::Tweens::Colour(gameObject(), track->color, colour, args, [track](engine::Color c) { track->color = c; });
    }
    if (handleRt && handleRt->rect) {
        engine::RectTransform* knob = handleRt->rect.get();
        engine::Tweens::Vector2(gameObject(), knob->anchoredPosition, pos, args,
                                [knob](engine::Vec2 p) { knob->anchoredPosition = p; });
    }
}

SettingToggleCtrl* SettingToggleCtrl::Build(engine::Object* parent, const std::string& name, engine::Vec2 pos) {
    engine::Image* track = uifactory::MakeImage(parent, name, Place::At(1, 0.5f, pos, {150, 84}), "toggle_track",
                                                Theme::kDisabled);
    track->raycastTarget = false;
    auto* t = track->gameObject()->AddComponent<SettingToggleCtrl>();
    t->backGroundImage = track;
    // The knob starts at the off position on a track of the off colour, so the switch reads as off
    // before the first Set.
    engine::Image* knob = uifactory::MakeImage(track->gameObject(), "handle", Place::Centre({-33, 0}, {72, 72}),
                                               "toggle_knob", Theme::kWhiteText);
    knob->raycastTarget = false;
    t->handleRt = knob->gameObject();
    // The scene's values: theme colours, and the knob on the right side when on, as players expect.
    t->color_on = uifactory::ToColor(Theme::kPrimary);
    t->color_off = uifactory::ToColor(Theme::kDisabled);
    // These replace the header's defaults, which put on at the left.
    t->pos_on = {33, 0};
    t->pos_off = {-33, 0};
    return t;
}
