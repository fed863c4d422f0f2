// Reminders handed to the desktop's own scheduler, so they come while the game is closed: one systemd user timer a
// reminder (systemd-run --user), which starts this program to show it. Used only when a user session bus is there.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class ReminderScheduler {
public:
    // Starts a program with these arguments (no shell); false when it cannot be started. Not waited for.
    using Spawn = std::function<bool(const std::vector<std::string>& argv)>;

    ReminderScheduler(std::string program, std::string dataDir, Spawn spawn);
    // The scheduler of this desktop: null when there is no user session bus or no systemd-run on the PATH.
    static std::unique_ptr<ReminderScheduler> ForThisDesktop(const std::string& dataDir);

    // A timer that runs `program --data-dir DIR --show-due-reminders` at the reminder's fire date.
    bool Schedule(const std::string& id, int64_t fireDate);
    // Stops the timers of these reminders (those that already fired are gone and ignored).
    void Cancel(const std::vector<std::string>& ids);

    // The timer's unit name: one prefix per data folder, so two players' timers never meet.
    std::string UnitName(const std::string& id) const;
    // A fire date as a calendar time systemd reads: "2026-12-25 17:00:00 UTC".
    static std::string CalendarTime(int64_t epochSeconds);
    // systemd expands "$NAME" in a command's arguments; "$$" stands for one "$".
    static std::string EscapeForExec(const std::string& arg);
    // Starts a program without a shell and without waiting; finished children are reaped on later calls.
    static bool SpawnDetached(const std::vector<std::string>& argv);
    // Waits (at most `seconds`) for the programs started so far, so the timers are in place before the game is gone.
    static void FinishPending(double seconds);

private:
    std::string program_, dataDir_, prefix_;
    Spawn spawn_;
};
