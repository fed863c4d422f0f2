// The platform's share sheet: a request (file, subject, text) handed over fire-and-forget.
#include "services/ShareSheet.h"

#include <SDL.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "data/Common.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {

// The one place that holds the sheet in use, made as a desktop sheet on first use. It is returned
// by reference so that SetCurrent can replace it.
std::shared_ptr<ShareSheet>& Slot() {
    static std::shared_ptr<ShareSheet> sheet = std::make_shared<DesktopShareSheet>();
    return sheet;
}

// Falls back to the working folder when HOME is unset or empty. A "$HOME/..." entry then expands
// to a relative path, which XdgPicturesFromUserDirs turns down.
std::string Home() {
    const char* h = std::getenv("HOME");
    return h && *h ? h : ".";
}

// The XDG_PICTURES_DIR line of ~/.config/user-dirs.dirs, with $HOME expanded; "" when none.
std::string XdgPicturesFromUserDirs() {
    // XDG_CONFIG_HOME, when set and not empty, takes the place of ~/.config. A file that cannot be
    // opened yields no lines and so "".
    const char* cfg = std::getenv("XDG_CONFIG_HOME");
    const std::string path = (cfg && *cfg ? std::string(cfg) : Home() + "/.config") + "/user-dirs.dirs";
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const std::string key = "XDG_PICTURES_DIR=";
        // The key must stand at the very start of the line, so commented-out entries are passed
        // over. With HOME as /home/user, XDG_PICTURES_DIR="$HOME/Bilder" loses its quotes and
        // becomes /home/user/Bilder. An entry that is not absolute does not end the search.
        if (line.rfind(key, 0) != 0) continue;
        std::string v = line.substr(key.size());
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        if (v.rfind("$HOME", 0) == 0) v = Home() + v.substr(5);
        // Anything but an absolute folder is not trusted.
        if (!v.empty() && v.front() == '/') return v;
    }
    return "";
}

// Local time to the second, 15 characters for a four-digit year, so file names sort by time.
std::string Stamp() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

ShareSheet& ShareSheet::Current() { return *Slot(); }

// A single listener, set by assigning to the returned reference; while it is empty, ShareAndTell
// tells nobody.
std::function<void(const ShareOutcome&)>& ShareSheet::Listener() {
    static std::function<void(const ShareOutcome&)> f;
    return f;
}

void ShareSheet::ShareAndTell(const ShareRequest& request) {
    // The sheet in use is held for the call: a listener may not replace it under our feet.
    std::shared_ptr<ShareSheet> sheet = Slot();
    sheet->Share(request);
    if (Listener()) Listener()(sheet->LastOutcome());
}

// One line for each thing that happened, with a line break only when both did. The path replaces
// the first {0} of the translated text; a text without {0} is shown as it is.
std::string ShareSheet::NoticeText(const ShareOutcome& o) {
    std::string text;
    if (!o.savedPicture.empty()) {
        std::string saved = Common::GetLocalText("shareSaved");
        if (const size_t at = saved.find("{0}"); at != std::string::npos) saved.replace(at, 3, o.savedPicture);
        text = saved;
    }
    if (o.textCopied) text += (text.empty() ? "" : "\n") + Common::GetLocalText("shareCopied");
    return text;
}

// Null brings back a new desktop sheet, so the slot is never empty and Current can dereference it
// unchecked.
void ShareSheet::SetCurrent(std::shared_ptr<ShareSheet> sheet) {
    Slot() = sheet ? std::move(sheet) : std::make_shared<DesktopShareSheet>();
}

// BRINDLE_SHARE_DIR is used exactly as given, without a subfolder. Otherwise an absolute
// $XDG_PICTURES_DIR wins over the user-dirs.dirs entry, and that over ~/Pictures: /data/pics gives
// /data/pics/Brindle.
std::string DesktopShareSheet::ShareFolder() {
    if (const char* d = std::getenv("BRINDLE_SHARE_DIR"); d && *d) return d;
    std::string pictures;
    if (const char* x = std::getenv("XDG_PICTURES_DIR"); x && *x == '/') pictures = x;
    if (pictures.empty()) pictures = XdgPicturesFromUserDirs();
    if (pictures.empty()) pictures = Home() + "/Pictures";
    return pictures + "/Brindle";
}

void DesktopShareSheet::Share(const ShareRequest& request) {
    // Cleared first, so a share that fails does not report the picture or text of the one before.
    // Picture and text are handled apart: a failed copy still lets the text reach the clipboard.
    lastSavedPath.clear();
    lastTextCopied = false;
    if (!request.filePath.empty()) {
        const std::string folder = ShareFolder();
        std::error_code ec;
        if (!engine::Paths::EnsureDir(folder)) {
            engine::Log::Error("Share Failed -> cannot make " + folder);
        } else {
            const std::string target = folder + "/brindle-" + Stamp() + ".png";
            // With the error code the copy reports failure without throwing. Two shares within one
            // second get the same name, and the later picture replaces the earlier.
            std::filesystem::copy_file(request.filePath, target, std::filesystem::copy_options::overwrite_existing, ec);
            if (ec) engine::Log::Error("Share Failed -> " + target + ": " + ec.message());
            else {
                lastSavedPath = target;
                engine::Log::Info("Shared picture saved -> " + target);
            }
        }
    }
    // The clipboard needs a video subsystem; headless runs have none.
    if (SDL_WasInit(SDL_INIT_VIDEO) && !request.text.empty()) {
        if (SDL_SetClipboardText(request.text.c_str()) != 0)
            engine::Log::Warning(std::string("Share -> clipboard: ") + SDL_GetError());
        else
            lastTextCopied = true;
    }
}
