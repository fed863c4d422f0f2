// The platform's share sheet: a request (file, subject, text) handed over fire-and-forget.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct ShareRequest {
    std::string filePath;  // empty: text only
    std::string subject;
    std::string text;
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // No result is read: the game goes on whatever the sheet does.
    virtual void Share(const ShareRequest& request) = 0;

    // The sheet in use: the desktop one unless replaced (tests, another platform).
    static ShareSheet& Current();
    static void SetCurrent(std::shared_ptr<ShareSheet> sheet);
};

// Desktop: the picture is copied into the player's pictures folder and the text goes to the clipboard.
class DesktopShareSheet : public ShareSheet {
public:
    void Share(const ShareRequest& request) override;
    // $BRINDLE_SHARE_DIR, else the XDG pictures folder (user-dirs.dirs or $XDG_PICTURES_DIR), else ~/Pictures;
    // then "Brindle" inside it.
    static std::string ShareFolder();
    // Where the last shared picture was saved ("" when none).
    std::string lastSavedPath;
};

// Keeps every request (tests).
class RecordingShareSheet : public ShareSheet {
public:
    void Share(const ShareRequest& request) override { requests.push_back(request); }
    std::vector<ShareRequest> requests;
};
