// The window renderer's choice: which OpenGL renderers are CPU rasterisers, and the --renderer words.
#include <gtest/gtest.h>

#include "engine/platform/WindowRenderer.h"

using namespace engine;

// Checks two small text decisions: whether an OpenGL renderer name means drawing on the CPU, and
// which words select a renderer. Both are plain function calls on strings, so no window or
// graphics driver is needed.
TEST(WindowRendererTest, CpuRasterisersAreToldFromGpus) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // The letters LLVM alone must not decide, since the AMD graphics card's name has them too.
    // Letter case must not matter either, as the virgl entry shows, and an empty name does not
    // count as software.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"SWR (LLVM 12.0.0, 256 bits)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"virgl (LLVMPIPE (LLVM 15.0.6, 256 bits))", true},  // a guest whose host itself rasterises on the CPU
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsSoftwareGlRenderer(c.glRenderer), c.software) << c.glRenderer;
}

TEST(WindowRendererTest, RendererWordsParseAndOthersAreRefused) {
    // The start value differs from the first expected one, so a parser that wrote nothing would be
    // caught.
    RendererChoice c = RendererChoice::Accelerated;
    EXPECT_TRUE(ParseRendererChoice("auto", c));
    EXPECT_EQ(c, RendererChoice::Auto);
    EXPECT_TRUE(ParseRendererChoice("software", c));
    EXPECT_EQ(c, RendererChoice::Software);
    EXPECT_TRUE(ParseRendererChoice("accelerated", c));
    EXPECT_EQ(c, RendererChoice::Accelerated);
    // Words must match exactly: capitals, trailing blanks and line ends are refused, not tidied
    // up.
    for (const char* bad : {"", "Software", "gl", "software ", "auto\n"}) {
        c = RendererChoice::Auto;
        EXPECT_FALSE(ParseRendererChoice(bad, c)) << bad;
        EXPECT_EQ(c, RendererChoice::Auto) << "a refused word leaves the choice alone";
    }
}
