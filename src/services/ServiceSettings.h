// Which platform back ends the game uses and how the local ones behave (assets/services.json, overridable per user).
#pragma once
#include <string>

struct ServiceSettings {
    // Back end of each service: "local" (works on this machine, no network), "online" (the game server at
    // serverUrl) or "fake" (in memory, nothing kept). Notifications are always shown on this machine: "online"
    // there means remote-message topics come from the server.
    std::string gameService = "local";
    std::string cloudStore = "local";
    std::string notifications = "local";
    std::string analytics = "local";
    // Where the version file and the bundles come from: "local" (settings.json's address) or "online".
    std::string content = "local";
    // The game server, "http://host:port"; used by the services set to "online".
    std::string serverUrl;

    // Name shown on the leaderboard; empty means the operating-system user name.
    std::string playerName;
    // The player turns down the sign-in request, so the game runs as when not signed in.
    bool declineSignIn = false;
    // Folder standing in for the cloud; empty means a folder "brindle-cloud" beside the persistent data folder.
    std::string cloudFolder;
    // The local leaderboard's file; empty means "leaderboard.json" in the persistent data folder. Players who share
    // one machine point their profiles at one file to rank against each other.
    std::string leaderboardFile;
    // Show due reminders on the desktop when a notification service is there (otherwise they are only logged).
    bool desktopNotifications = true;
    // Whether analytics (and with it remote-message topics) may be used.
    bool analyticsAvailable = true;

    // Defaults, then the package's "services.json", then "services.json" in the persistent folder. A file that
    // cannot be read, or a key of the wrong type, is logged and leaves the value before it in place.
    static ServiceSettings Load();
    // Applies the keys of one JSON text over this; false (and a logged error) when it is not a JSON object.
    bool Apply(const std::string& jsonText, const std::string& source);

    // The cloud folder after the default is applied.
    std::string CloudFolder() const;
    // Every service to the server at url, for one run (--server).
    void UseServer(const std::string& url);
    // Whether any service talks to the server.
    bool AnyOnline() const;
    // An http(s) address with a host and nothing after the port but an optional path prefix; "" when it is fine,
    // otherwise why not.
    static std::string CheckServerUrl(const std::string& url);
};
