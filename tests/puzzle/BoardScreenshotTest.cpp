// Pictures of the board from the software renderer: a dealt board after its reveal and a refused group drag.
#include <cstdlib>
#include <filesystem>

#include "BoardFixture.h"
#include "art/Image.h"

using namespace boardtest;

class BoardScreenshot : public BoardFixture {
protected:
    std::string ShotPath(const std::string& name) const {
        const char* dir = std::getenv("BRINDLE_SCREENSHOT_DIR");
        const std::string base = dir && *dir ? dir : this->dir.path();
        std::filesystem::create_directories(base);
        return base + "/" + name;
    }
    // The colour at a screen point (y up) of a saved screenshot.
    static const uint8_t* At(const art::Image& img, engine::Vec2 p) {
        return img.Pixel(static_cast<int>(p.x), img.height - 1 - static_cast<int>(p.y));
    }
};

TEST_F(BoardScreenshot, DealtFourByFourAfterItsReveal) {
    boardpicture::SetSource(nullptr);  // the generated picture itself
    BuildBoard({540, 960}, true);
    Deal(16);
    Frames(90);
    const std::string path = ShotPath("board_dealt_4x4.png");
    std::string error;
    ASSERT_TRUE(h->Screenshot(path, &error)) << error;
    art::Image img = art::LoadPng(path, &error);
    ASSERT_FALSE(img.Empty()) << error;
    EXPECT_EQ(img.width, 540);
    // Neighbouring cells show different parts of the picture, and the border lines cross between them.
    int differing = 0;
    for (int c = 0; c + 1 < 16; ++c) {
        const uint8_t* a = At(img, CellScreen(c));
        const uint8_t* b = At(img, CellScreen(c + 1));
        differing += (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2])) > 6;
    }
    EXPECT_GT(differing, 8);
}

TEST_F(BoardScreenshot, GroupDraggedRedOverAFixedPiece) {
    boardpicture::SetSource(nullptr);
    BuildBoard({540, 960}, true);
    Resume(4, {2, 1, 9, 12, 3, 13, 15, 14, 10, 4, 5, 6, 8, 0, 7, 11});
    RunUntilReady();
    Frames(90);
    h->Press(CellScreen(1, 1));
    const engine::Vec2 over = CellScreen(1, 0);
    h->MoveTo({over.x + 20, over.y + 25});
    ASSERT_EQ(Piece(10)->sr->color, engine::Color::Red());
    const std::string path = ShotPath("board_red_over_fixed.png");
    std::string error;
    ASSERT_TRUE(h->Screenshot(path, &error)) << error;
    art::Image img = art::LoadPng(path, &error);
    ASSERT_FALSE(img.Empty()) << error;
    const engine::Vec2 held = rig.camera->WorldToScreenPoint(Piece(10)->transform().Position());
    const uint8_t* p = At(img, held);
    EXPECT_GT(p[0], 30);
    EXPECT_LT(p[1], 8) << "the held group is tinted red";
    EXPECT_LT(p[2], 8);
    h->Release({over.x + 20, over.y + 25});
}
