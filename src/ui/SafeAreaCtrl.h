// Fits a panel (anchored at the canvas's lower-left corner) to the screen's safe area, once, when it starts.
#pragma once
#include "engine/core/Component.h"

class SafeAreaCtrl : public engine::Component {
public:
    engine::Object* canvas = nullptr;  // the canvas object the panel lives on
    engine::RectTransform* rt = nullptr;

    void Start() override;

    // The safe area (screen pixels) in canvas units: x × Cw / W, y × Ch / H, and the same for the size.
    static engine::Rect ToCanvas(engine::Rect safe, engine::Vec2 screen, engine::Vec2 canvasSize);
    // Puts everything the canvas holds so far under a new panel "SafeArea" that carries this component.
    static SafeAreaCtrl* WrapCanvasContent(engine::Object* canvas);

private:
    engine::Routine Apply();
};
