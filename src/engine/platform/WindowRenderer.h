// Picks the window's renderer: the accelerated one on a real GPU, SDL's software renderer over the window's own
// framebuffer when the only OpenGL is a software rasteriser (our blits beat rasterising the same frame through
// GL on the CPU, and the GL library, its threads and buffers cost 60 MB and a core).
#pragma once
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

enum class RendererChoice { Auto, Software, Accelerated };

// "auto", "software" or "accelerated"; false for anything else.
bool ParseRendererChoice(std::string_view text, RendererChoice& out);
// True for the renderer strings of Mesa's and others' CPU rasterisers (llvmpipe, softpipe, swrast...).
bool IsSoftwareGlRenderer(std::string_view glRenderer);

// The window's renderer (null with SDL's error when none can be made); why says which was chosen and why.
SDL_Renderer* CreateWindowRenderer(SDL_Window* window, RendererChoice choice, std::string& why);

}  // namespace engine
