// The window's renderer: a real GPU's when there is one, otherwise SDL's software renderer over the window's
// framebuffer (shared memory with the X server), with no OpenGL loaded at all where the display cannot have one.
#include "engine/platform/WindowRenderer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <optional>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Whether the X server offers this client direct rendering on a GPU. Without DRI2, DRI3 or NVIDIA's GLX (Xvfb,
// Xvnc, most remote displays) Mesa can only rasterise on the CPU, so asking it costs 60 MB and a GL start for
// nothing. Empty when the window is not on X11 or libX11 cannot be asked; then OpenGL itself is asked.
std::optional<bool> X11OffersGpu(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11 || !info.info.x11.display)
        return std::nullopt;
    // SDL has libX11 loaded already; this only takes another reference to it.
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return std::nullopt;
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(lib, "XQueryExtension"));
    std::optional<bool> gpu;
    if (query) {
        int op = 0, event = 0, error = 0;
        gpu = false;
        for (const char* ext : {"DRI3", "DRI2", "NV-GLX"})
            if (query(info.info.x11.display, ext, &op, &event, &error)) gpu = true;
    }
    SDL_UnloadObject(lib);
    return gpu;
#else
    (void)window;
    return std::nullopt;
#endif
}

// The GL_RENDERER string of an OpenGL renderer's context, empty for renderers of other kinds.
std::string GlRendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name || std::string_view(info.name).rfind("opengl", 0) != 0)
        return {};
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

SDL_Renderer* CreateSoftware(SDL_Window* window) {
    // The window surface is then the X server's shared-memory image; by default SDL would first make a hidden
    // OpenGL window to decide whether to back the surface with a GL texture instead.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

bool ParseRendererChoice(std::string_view text, RendererChoice& out) {
    if (text == "auto") out = RendererChoice::Auto;
    else if (text == "software") out = RendererChoice::Software;
    else if (text == "accelerated") out = RendererChoice::Accelerated;
    else return false;
    return true;
}

bool IsSoftwareGlRenderer(std::string_view glRenderer) {
    const std::string r = Lower(glRenderer);
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "swr (", "lavapipe"})
        if (r.find(cpu) != std::string::npos) return true;
    return false;
}

SDL_Renderer* CreateWindowRenderer(SDL_Window* window, RendererChoice choice, std::string& why) {
    if (choice == RendererChoice::Software) {
        why = "software (asked for)";
        return CreateSoftware(window);
    }
    if (choice == RendererChoice::Auto && X11OffersGpu(window) == std::optional<bool>(false)) {
        why = "software (the X server offers no direct rendering, so OpenGL would run on the CPU)";
        return CreateSoftware(window);
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        why = std::string("software (no accelerated renderer: ") + SDL_GetError() + ")";
        return CreateSoftware(window);
    }
    const std::string gl = GlRendererName(r);
    if (choice == RendererChoice::Auto && IsSoftwareGlRenderer(gl)) {
        SDL_DestroyRenderer(r);
        why = "software (OpenGL is " + gl + ", a CPU rasteriser)";
        return CreateSoftware(window);
    }
    SDL_RendererInfo info;
    why = std::string("accelerated (") + (SDL_GetRendererInfo(r, &info) == 0 && info.name ? info.name : "?") +
          (gl.empty() ? "" : ", " + gl) + ")";
    return r;
}

}  // namespace engine
