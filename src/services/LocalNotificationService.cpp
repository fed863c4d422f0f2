// The reminder file: read once at start, rewritten atomically on every change; bad rows are skipped and logged.
#include "services/LocalNotificationService.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <numeric>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"

namespace {
using nlohmann::json;
// Reminders live in two parallel lists, scheduled_ and ids_, where one index means one reminder,
// so both must change together. The constructor fills them from the file; scheduling, cancelling
// and Poll change them and then call Write. Reminders are shown only from Poll, which the game has
// to keep calling. When the file is not recognised, inMemory_ makes Write do nothing for the rest
// of the run.
constexpr size_t kMaxFileBytes = 1u << 20;
// Applies both to rows read from the file and to new reminders.
constexpr size_t kMaxReminders = 64;

json ToJson(const LocalNotification& n, const std::string& id) {
    return {{"id", id},
            {"body", n.body},
            {"fireDate", n.fireDate},
            {"repeatInterval", n.repeatInterval},
            {"userInfo", n.userInfo},
            {"soundName", n.soundName},
            {"iosHasAction", n.iosHasAction},
            {"iosAlertAction", n.iosAlertAction},
            {"androidContentTitle", n.androidContentTitle},
            {"androidTickerText", n.androidTickerText},
            {"androidLargeIcon", n.androidLargeIcon}};
}

// A missing field and one of the wrong type both give an empty string, so a bad text field does
// not cost the whole row.
std::string Str(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

LocalNotificationService::LocalNotificationService(std::string filePath, std::function<int64_t()> clock,
                                                   Presenter present)
    : path_(std::move(filePath)), clock_(std::move(clock)), present_(std::move(present)) {
    Read();
}

void LocalNotificationService::Read() {
    std::string text, why = "not a reminder file";
    json j;
    engine::ReadResult read = engine::ReadFileCapped(path_, text, kMaxFileBytes, &why);
    if (read == engine::ReadResult::Missing) return;
    // With exceptions off, broken JSON gives a discarded value that is not an object. A failed
    // read leaves j null, so both end in the branch below together with a wrong layout.
    if (read == engine::ReadResult::Ok) j = json::parse(text, nullptr, false);
    if (!j.is_object() || !j.contains("scheduled") || !j["scheduled"].is_array()) {
        // Not a file this game wrote: it stays as it is, and the reminders of this run live in memory only.
        inMemory_ = true;
        engine::Log::Error("Notification Error -> " + why + " (" + path_ +
                           "); it is left alone and reminders are kept in memory");
        return;
    }
    if (j.contains("nextId") && j["nextId"].is_number_integer()) nextId_ = std::max<int64_t>(1, j["nextId"].get<int64_t>());
    for (const json& r : j["scheduled"]) {
        if (scheduled_.size() >= kMaxReminders) break;
        // The fire date is the one field a row cannot do without; the others fall back to a
        // default.
        if (!r.is_object() || !r.contains("fireDate") || !r["fireDate"].is_number_integer()) {
            engine::Log::Warning("Notification Error -> skipped a bad reminder row");
            continue;
        }
        LocalNotification n;
        n.body = Str(r, "body");
        n.fireDate = r["fireDate"].get<int64_t>();
        // A negative interval becomes 0, which Poll treats as no repeat.
        if (r.contains("repeatInterval") && r["repeatInterval"].is_number_integer())
            n.repeatInterval = std::max<int64_t>(0, r["repeatInterval"].get<int64_t>());
        if (r.contains("userInfo") && r["userInfo"].is_object())
            for (auto& [k, v] : r["userInfo"].items())
                if (v.is_string()) n.userInfo[k] = v.get<std::string>();
        n.soundName = Str(r, "soundName");
        n.iosHasAction = r.contains("iosHasAction") && r["iosHasAction"].is_boolean() && r["iosHasAction"].get<bool>();
        n.iosAlertAction = Str(r, "iosAlertAction");
        n.androidContentTitle = Str(r, "androidContentTitle");
        n.androidTickerText = Str(r, "androidTickerText");
        n.androidLargeIcon = Str(r, "androidLargeIcon");
        std::string id = Str(r, "id");
        scheduled_.push_back(std::move(n));
        // A row without an id takes the next free number: with nextId_ at 7 it becomes "7" and the
        // counter moves to 8.
        ids_.push_back(id.empty() ? std::to_string(nextId_++) : id);
    }
}

void LocalNotificationService::Write() const {
    if (inMemory_) return;
    json list = json::array();
    for (size_t i = 0; i < scheduled_.size(); ++i) list.push_back(ToJson(scheduled_[i], ids_[i]));
    std::string err;
    // The counter is saved with the list so that numbering goes on after a restart instead of
    // starting over.
    if (!engine::WriteFileAtomic(path_, json{{"nextId", nextId_}, {"scheduled", list}}.dump(1) + "\n", &err))
        engine::Log::Error("Notification Error -> " + err);
}

std::string LocalNotificationService::ScheduleLocalNotification(const LocalNotification& n) {
    if (scheduled_.size() >= kMaxReminders) {
        engine::Log::Error("Notification Error -> too many reminders scheduled");
        return "";
    }
    std::string id = std::to_string(nextId_++);
    scheduled_.push_back(n);
    ids_.push_back(id);
    Write();
    // Handed over only after the write, and not for reminders in memory, which another run could
    // not find in the file.
    if (scheduler_ && !inMemory_) scheduler_->Schedule(id, n.fireDate);
    return id;
}

void LocalNotificationService::CancelAllLocalNotifications() {
    // With nothing scheduled and no file there is nothing to cancel, and returning here avoids
    // creating an empty file.
    if (scheduled_.empty() && !engine::FileExists(path_)) return;
    // Has to come before ids_ is cleared, since the scheduler cancels by id.
    if (scheduler_) scheduler_->Cancel(ids_);
    scheduled_.clear();
    ids_.clear();
    Write();
}

void LocalNotificationService::Poll() {
    int64_t now = clock_();
    std::vector<size_t> due;
    for (size_t i = 0; i < scheduled_.size(); ++i)
        if (scheduled_[i].fireDate <= now) due.push_back(i);
    if (due.empty()) return;
    // Sorts indexes, not reminders. If dates 50, 20 and 50 are all due, the order is 1, 0, 2:
    // equal dates keep their order in the list.
    std::stable_sort(due.begin(), due.end(),
                     [&](size_t a, size_t b) { return scheduled_[a].fireDate < scheduled_[b].fireDate; });
    std::vector<LocalNotification> fired;
    std::vector<std::string> firedIds;
    for (size_t i : due) {
        fired.push_back(scheduled_[i]);
        firedIds.push_back(ids_[i]);
    }
    // Repeating reminders move on to their next date after now; the others are gone once shown.
    std::vector<LocalNotification> keep;
    std::vector<std::string> keepIds;
    for (size_t i = 0; i < scheduled_.size(); ++i) {
        LocalNotification n = scheduled_[i];
        if (n.fireDate <= now) {
            if (n.repeatInterval <= 0) continue;
            // Jumps over all missed dates at once, so a long pause shows the reminder a single
            // time. With date 100, interval 60 and now 250, 150 / 60 is 2, plus 1 makes 3
            // intervals, and the next date is 280. The test above keeps the divisor from being 0.
            n.fireDate += ((now - n.fireDate) / n.repeatInterval + 1) * n.repeatInterval;
        }
        keep.push_back(std::move(n));
        keepIds.push_back(ids_[i]);
    }
    std::vector<size_t> unshown;
    for (size_t k = 0; k < fired.size(); ++k) {
        const LocalNotification& n = fired[k];
        if (!present_ || !present_(n.androidContentTitle, n.body)) {
            engine::Log::Info("Reminder -> " + n.androidContentTitle + ": " + n.body);
            // A repeating reminder is already in keep with its next date; only a one-time one must
            // be put back, with its old date and id, to be due again at the next Poll.
            if (keepUnshown && n.repeatInterval <= 0) unshown.push_back(k);
        }
    }
    for (size_t k : unshown) {
        keep.push_back(fired[k]);
        keepIds.push_back(firedIds[k]);
    }
    scheduled_ = std::move(keep);
    ids_ = std::move(keepIds);
    Write();
    // Handlers run last, over the local copies, so they can schedule or cancel without disturbing
    // this loop or having their changes overwritten. They also get the reminders that could not be
    // shown.
    for (const LocalNotification& n : fired) localNotificationReceived.Invoke(n);
}
