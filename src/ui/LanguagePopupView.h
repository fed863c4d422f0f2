// The language popup's objects: a framed, scrolling list of the 29 languages in their own names, confirm and close.
#pragma once

namespace engine {
class Object;
class ScrollRect;
}  // namespace engine
class LanguagePopupCtrl;

namespace languagepopup {

// Under a full-screen parent; starts inactive.
LanguagePopupCtrl* Build(engine::Object* parent);

}  // namespace languagepopup
