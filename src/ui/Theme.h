// The game's look in one place: colours, corner radii, strokes, font sizes and spacing.
#pragma once

#include <cstdint>

namespace ui {

// 8-bit straight-alpha colour; header-only so that the art library can paint with it without linking the game.
struct ThemeColor {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr float R() const { return r / 255.0f; }
  constexpr float G() const { return g / 255.0f; }
  constexpr float B() const { return b / 255.0f; }
  constexpr float A() const { return a / 255.0f; }
  constexpr ThemeColor WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
};

namespace Theme {

// Layout numbers below are in units of the 1080 x 1920 reference canvas.
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

// --- Colours -----------------------------------------------------------------------------------
// Warm paper background with a deep teal accent and a coral call to action.
inline constexpr ThemeColor kBackground{246, 241, 232, 255};
inline constexpr ThemeColor kBackgroundDeep{232, 224, 210, 255};
inline constexpr ThemeColor kSurface{255, 253, 249, 255};
inline constexpr ThemeColor kSurfaceAlt{240, 235, 226, 255};
inline constexpr ThemeColor kOutline{214, 204, 188, 255};
inline constexpr ThemeColor kShadow{60, 45, 30, 70};

inline constexpr ThemeColor kPrimary{38, 128, 132, 255};      // teal: selected tabs, primary buttons
inline constexpr ThemeColor kPrimaryDark{24, 92, 96, 255};
inline constexpr ThemeColor kPrimaryLight{120, 196, 196, 255};
inline constexpr ThemeColor kAccent{238, 110, 82, 255};       // coral: badges, reward marks
inline constexpr ThemeColor kAccentDark{196, 76, 54, 255};
inline constexpr ThemeColor kSuccess{88, 180, 96, 255};       // fixed pieces, check marks
inline constexpr ThemeColor kDanger{218, 64, 64, 255};        // a refused drop tints the held group this red
inline constexpr ThemeColor kDisabled{176, 170, 160, 255};

inline constexpr ThemeColor kBlackText{50, 50, 50, 255};      // text on light surfaces and the rank list
inline constexpr ThemeColor kGrayText{130, 126, 120, 255};
inline constexpr ThemeColor kWhiteText{255, 255, 255, 255};
inline constexpr ThemeColor kIconBlack{50, 50, 50, 255};
inline constexpr ThemeColor kIconGray{168, 164, 158, 255};

inline constexpr ThemeColor kDimPanel{16, 20, 28, 180};       // the dark panel behind popups
inline constexpr ThemeColor kDarkPanel{34, 40, 52, 235};

// Medal metals: base, light edge, dark edge.
inline constexpr ThemeColor kGold{240, 190, 60, 255};
inline constexpr ThemeColor kGoldLight{255, 228, 140, 255};
inline constexpr ThemeColor kGoldDark{184, 130, 24, 255};
inline constexpr ThemeColor kSilver{196, 202, 210, 255};
inline constexpr ThemeColor kSilverLight{240, 244, 248, 255};
inline constexpr ThemeColor kSilverDark{130, 138, 150, 255};
inline constexpr ThemeColor kBronze{210, 138, 84, 255};
inline constexpr ThemeColor kBronzeLight{242, 190, 146, 255};
inline constexpr ThemeColor kBronzeDark{146, 86, 44, 255};
inline constexpr ThemeColor kNone{200, 196, 188, 255};        // ungraded ("gray") puzzle marks

inline constexpr ThemeColor kGlowFix{150, 255, 160, 255};     // glow burst of a newly fixed piece
inline constexpr ThemeColor kBoardFrame{74, 62, 50, 255};
inline constexpr ThemeColor kSnow{255, 255, 255, 230};

// --- Shapes ------------------------------------------------------------------------------------
inline constexpr float kRadiusSmall = 12.0f;   // badges, chips
inline constexpr float kRadiusMedium = 24.0f;  // buttons, rank rows
inline constexpr float kRadiusLarge = 40.0f;   // popups, panels
inline constexpr float kStrokeThin = 3.0f;
inline constexpr float kStroke = 6.0f;         // icon line weight
inline constexpr float kStrokeBold = 10.0f;
inline constexpr float kShadowOffset = 6.0f;

// --- Type sizes (reference canvas points) ------------------------------------------------------
inline constexpr int kFontTitle = 64;
inline constexpr int kFontHeading = 52;
inline constexpr int kFontBody = 40;
inline constexpr int kFontButton = 44;
inline constexpr int kFontSmall = 32;
inline constexpr int kFontBadge = 30;

// --- Spacing -----------------------------------------------------------------------------------
inline constexpr float kSpaceXs = 8.0f;
inline constexpr float kSpaceS = 16.0f;
inline constexpr float kSpaceM = 24.0f;
inline constexpr float kSpaceL = 40.0f;
inline constexpr float kSpaceXl = 64.0f;
inline constexpr float kButtonHeight = 140.0f;
inline constexpr float kTabBarHeight = 180.0f;
inline constexpr float kIconSize = 96.0f;

}  // namespace Theme
}  // namespace ui
