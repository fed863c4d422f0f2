// The platform's share sheet: a request (file, subject, text) handed over fire-and-forget.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

struct ShareRequest {
    std::string filePath;  // empty: text only
    std::string subject;
    std::string text;
};

// What the last share left where the player can find it (a sheet that hands over to the system knows nothing).
struct ShareOutcome {
    std::string savedPicture;  // where the picture was saved, or ""
    bool textCopied = false;   // the text went to the clipboard
};

class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // No result is read: the game goes on whatever the sheet does.
    virtual void Share(const ShareRequest& request) = 0;
    virtual ShareOutcome LastOutcome() const { return {}; }

    // The sheet in use: the desktop one unless replaced (tests, another platform).
    static ShareSheet& Current();
    static void SetCurrent(std::shared_ptr<ShareSheet> sheet);

    // Shares with the current sheet, then tells the scene's listener what came of it (the short notice).
    static void ShareAndTell(const ShareRequest& request);
    static std::function<void(const ShareOutcome&)>& Listener();
    // The notice for an outcome in the player's language: where the picture is, that the text is on the
    // clipboard; "" when there is nothing to tell.
    static std::string NoticeText(const ShareOutcome& outcome);
};

// Desktop: the picture is copied into the player's pictures folder and the text goes to the clipboard.
class DesktopShareSheet : public ShareSheet {
public:
    void Share(const ShareRequest& request) override;
    ShareOutcome LastOutcome() const override { return {lastSavedPath, lastTextCopied}; }
    // $BRINDLE_SHARE_DIR, else the XDG pictures folder (user-dirs.dirs or $XDG_PICTURES_DIR), else ~/Pictures;
    // then "Brindle" inside it.
    static std::string ShareFolder();
    // Where the last shared picture was saved ("" when none).
    std::string lastSavedPath;
    bool lastTextCopied = false;
};

// Keeps every request (tests).
class RecordingShareSheet : public ShareSheet {
public:
    void Share(const ShareRequest& request) override { requests.push_back(request); }
    ShareOutcome LastOutcome() const override { return outcome; }
    std::vector<ShareRequest> requests;
    ShareOutcome outcome;  // what the test says the sheet did
};
