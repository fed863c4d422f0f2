// Fits a panel (anchored at the canvas's lower-left corner) to the screen's safe area, once, when it starts; the
// panel's layout child is laid out as the whole canvas of a screen the size of the safe area, scaled to fit it.
#pragma once
#include "engine/core/Component.h"

class SafeAreaCtrl : public engine::Component {
public:
    engine::Object* canvas = nullptr;  // the canvas object the panel lives on
    engine::RectTransform* rt = nullptr;
    // The panel's child that holds the content (none: the content sits on the panel itself).
    engine::Object* layout = nullptr;

    void Start() override;

    // The safe area (screen pixels) in canvas units: x × Cw / W, y × Ch / H, and the same for the size.
    static engine::Rect ToCanvas(engine::Rect safe, engine::Vec2 screen, engine::Vec2 canvasSize);
    // Puts everything the canvas holds so far under "SafeArea/Layout"; the panel carries this component.
    static SafeAreaCtrl* WrapCanvasContent(engine::Object* canvas);
    // The safe area in screen pixels, or the whole screen when there is none (or it is not inside the screen).
    static engine::Rect PlayArea();

private:
    engine::Routine Apply();
};
