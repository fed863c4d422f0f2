// Reminders scheduled on going to the background and cancelled on coming back; the topic follows the language.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/core/World.h"
#include "engine/platform/Prefs.h"
#include "services/LocalNotificationService.h"
#include "services/ReminderScheduler.h"

namespace {

// Runs the push manager against in-memory fakes, then the file-backed notification service with a
// clock moved by hand. The push fixture's hooks read its two switches on each call, so a test can
// flip one midway and the next call into the manager sees it. The notification service takes its
// state from one JSON file, so building another instance on the same path stands for a restart.
// The wiring test leaves the hooks at their defaults, so the data manager's own fields decide.
class PushMgrTest : public testsupport::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Set after the base SetUp, which calls PushMgr::ResetHooks and would undo them.
        PushMgr::hooks.isPushOn = [this] { return pushOn; };
        PushMgr::hooks.isKorean = [this] { return korean; };
        // The key comes back in angle brackets, so an expected text such as <push_1day> shows
        // which key was looked up.
        PushMgr::hooks.localText = [](const std::string& key) { return "<" + key + ">"; };
        MakeDataMgrObject();
    }
    void Pause(bool paused) { engine::World::Get().SendApplicationPause(paused); }
    bool pushOn = true;
    bool korean = false;
};

TEST_F(PushMgrTest, GoingAwaySchedulesExactlyThreeRemindersAtOneThreeAndFourDaysAndComingBackCancelsThem) {
    // Init has to come before the pause: a manager whose isInit is false schedules nothing.
    push->Init();
    ASSERT_TRUE(push->isInit);
    Pause(true);
    // ASSERT rather than EXPECT, because the loop below indexes three entries.
    ASSERT_EQ(notes->scheduled.size(), 3u);
    struct Want {
        int64_t days;
        const char* body;
    };
    // The number in a key is not the delay: push_7day is expected on day four.
    const Want want[] = {{1, "<push_1day>"}, {3, "<push_3day>"}, {4, "<push_7day>"}};
    for (size_t i = 0; i < 3; ++i) {
        const LocalNotification& n = notes->scheduled[i];
        // Fire dates are whole days from the fixed clock: the first is 1766400000 + 86400 =
        // 1766486400, the last 1766400000 + 4 * 86400 = 1766745600.
        EXPECT_EQ(n.fireDate, kNow + want[i].days * 86400) << i;
        EXPECT_EQ(n.body, want[i].body) << i;
        EXPECT_EQ(n.repeatInterval, 0);
        EXPECT_EQ(n.userInfo, (std::map<std::string, std::string>{{"data", "add what is required"}}));
        EXPECT_EQ(n.soundName, "default.mp3");
        EXPECT_TRUE(n.iosHasAction);
        EXPECT_EQ(n.iosAlertAction, "alert action");
        EXPECT_EQ(n.androidContentTitle, "<title>");
        EXPECT_EQ(n.androidTickerText, "ticker ticks over here");
        EXPECT_EQ(n.androidLargeIcon, "app_icon_custom_coloured.png");
    }
    Pause(false);
    EXPECT_TRUE(notes->scheduled.empty());
    Pause(true);
    Pause(true);  // a second pause replaces the set rather than adding to it
    EXPECT_EQ(notes->scheduled.size(), 3u);
}

TEST_F(PushMgrTest, WithNotificationsOffNothingIsScheduled) {
    pushOn = false;
    push->Init();
    // With the switch off a direct request is refused too, and the empty string tells the caller
    // so.
    EXPECT_EQ(push->SetLocalPush(60, "x"), "");
    Pause(true);
    EXPECT_TRUE(notes->scheduled.empty());
}

TEST_F(PushMgrTest, WithoutAnalyticsThereIsNoTopicAndNoSchedulingOnPause) {
    // Must be cleared before Init, which then leaves isInit false and subscribes to nothing; the
    // later pause does nothing either.
    firebase->isAvailable = false;
    push->Init();
    EXPECT_FALSE(push->isInit);
    EXPECT_TRUE(messaging->calls.empty());
    Pause(true);
    EXPECT_TRUE(notes->scheduled.empty());
}

TEST_F(PushMgrTest, InitCancelsRemindersLeftFromAnEarlierRun) {
    // Put straight into the fake, past the manager, to stand for a reminder it has no record of in
    // this run.
    notes->ScheduleLocalNotification({});
    push->Init();
    EXPECT_TRUE(notes->scheduled.empty());
}

TEST_F(PushMgrTest, WithoutTheDataManagerObjectNothingIsScheduledOrCancelled) {
    // Drops the object SetUp made, so the only manager left sits on an object with another name.
    // The test works through lone from here on, not through the fixture's pointers.
    engine::World::Reset();
    engine::Object* o = engine::Object::Create("NotTheDataMgr");
    o->AddComponent<FirebaseMgr>();
    PushMgr* lone = o->AddComponent<PushMgr>();
    // One planted reminder exposes both mistakes: a cancel would bring the count to 0, and added
    // reminders would raise it above 1.
    notes->ScheduleLocalNotification({});
    lone->SetPush(false);
    lone->SetPush(true);
    EXPECT_EQ(notes->scheduled.size(), 1u);
}

TEST_F(PushMgrTest, TheTopicFollowsTheLanguageAndTheSwitch) {
    korean = true;
    push->Init();
    // The fake notes a subscription as + and the topic, and an unsubscription as - and the topic.
    EXPECT_EQ(messaging->calls, (std::vector<std::string>{"+kor"}));
    EXPECT_EQ(engine::Prefs::GetString("topic"), "kor");

    korean = false;  // a language change alone does not resubscribe
    EXPECT_EQ(messaging->calls.size(), 1u);
    push->Init();
    // The new topic is joined before the old one is left, and the order of the calls is part of
    // the check.
    EXPECT_EQ(messaging->calls, (std::vector<std::string>{"+kor", "+eng", "-kor"}));
    EXPECT_EQ(messaging->topics, (std::set<std::string>{"eng"}));
    EXPECT_EQ(engine::Prefs::GetString("topic"), "eng");

    pushOn = false;
    // Changing the switch does nothing by itself; SwitchPush applies it to both the topic and the
    // reminders.
    push->SwitchPush();
    EXPECT_EQ(messaging->calls.back(), "-eng");
    EXPECT_TRUE(messaging->topics.empty());
    // The fallback "unset" tells a stored empty value from a missing key: the topic is blanked,
    // not deleted.
    EXPECT_EQ(engine::Prefs::GetString("topic", "unset"), "");
    EXPECT_TRUE(notes->scheduled.empty());

    pushOn = true;
    push->SwitchPush();
    EXPECT_EQ(messaging->calls.back(), "+eng");
    EXPECT_EQ(notes->scheduled.size(), 3u);  // until the next trip to the background replaces them
}

TEST_F(PushMgrTest, RemoteMessageHandlersAreAttachedOnceAndOnlyWithAnalytics) {
    push->Init();
    // If a second Init attached its handlers again, each count would be 2 and one message would be
    // handled twice.
    push->Init();
    EXPECT_EQ(messaging->tokenReceived.Count(), 1u);
    EXPECT_EQ(messaging->messageReceived.Count(), 1u);
}

TEST_F(PushMgrTest, ANotificationTypeRegistrationHappensWhenTheManagerIsMade) {
    // No Init here: SetUp has only added the component, and that is enough to register the three
    // types.
    EXPECT_EQ(notes->registeredTypes, NotificationBadge | NotificationSound | NotificationAlert);
}

// The service under test is the real one, writing to the persistent data folder. Its clock and its
// way of showing a reminder are replaced by lambdas that read this fixture, so changing now or
// desktop also affects services already made.
class LocalNotificationServiceTest : public testsupport::EngineFixture {
protected:
    std::string Path() const { return engine::Paths::PersistentDataPath() + "/notifications.json"; }
    LocalNotificationService Make() {
        // The second lambda stands for the desktop: it records title|body for each attempt, even a
        // failed one, and its result says whether the reminder was really shown.
        return LocalNotificationService(Path(), [this] { return now; }, [this](const std::string& title, const std::string& body) {
            shown.push_back(title + "|" + body);
            return desktop;
        });
    }
    static LocalNotification At(int64_t when, const std::string& body) {
        LocalNotification n;
        n.fireDate = when;
        n.body = body;
        n.androidContentTitle = "Brindle";
        n.userInfo["data"] = "x";
        return n;
    }
    int64_t now = 1000;
    bool desktop = true;
    std::vector<std::string> shown;
};

TEST_F(LocalNotificationServiceTest, RemindersDueByTheNextStartAreShownThenAndTheRestWait) {
    {
        // The inner scope ends this service before the next is made, so only the file carries the
        // reminders over.
        auto s = Make();
        s.ScheduleLocalNotification(At(5000, "later"));
        s.ScheduleLocalNotification(At(2000, "soon"));
        // The clock is at 1000, before both 2000 and 5000, so nothing is due yet.
        s.Poll();
        EXPECT_TRUE(shown.empty());
    }
    now = 3000;  // the game was closed meanwhile
    auto next = Make();
    // Loading shows nothing by itself; both reminders wait for Poll, even the one already past its
    // date.
    ASSERT_EQ(next.Scheduled().size(), 2u);
    std::vector<std::string> received;
    next.localNotificationReceived.Add([&](const LocalNotification& n) { received.push_back(n.userInfo.at("data")); });
    next.Poll();
    // At 3000 the reminder for 2000 is due and the one for 5000 is not.
    EXPECT_EQ(shown, (std::vector<std::string>{"Brindle|soon"}));
    EXPECT_EQ(received, (std::vector<std::string>{"x"}));
    ASSERT_EQ(next.Scheduled().size(), 1u);
    EXPECT_EQ(next.Scheduled()[0].body, "later");
    EXPECT_EQ(Make().Scheduled().size(), 1u);  // the shown one is gone from the file too
    next.Poll();
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(LocalNotificationServiceTest, DueRemindersComeInFireDateOrderAndAreLoggedWithoutADesktop) {
    desktop = false;
    auto s = Make();
    // Both dates lie before 1000, and the later one is scheduled first, so the expected order can
    // only come from sorting.
    s.ScheduleLocalNotification(At(900, "b"));
    s.ScheduleLocalNotification(At(800, "a"));
    int logs = engine::Log::Count(engine::LogType::Log);
    s.Poll();
    EXPECT_EQ(shown, (std::vector<std::string>{"Brindle|a", "Brindle|b"}));
    // At least two more lines, one for each reminder; other messages may be logged as well.
    EXPECT_GE(engine::Log::Count(engine::LogType::Log), logs + 2);
    // By default a due reminder is dropped after one attempt even when it could not be shown;
    // keepUnshown changes that.
    EXPECT_TRUE(s.Scheduled().empty());
}

TEST_F(LocalNotificationServiceTest, CancellingEmptiesTheFile) {
    {
        auto s = Make();
        for (int i = 0; i < 3; ++i) s.ScheduleLocalNotification(At(5000 + i, "r"));
        s.CancelAllLocalNotifications();
    }
    // A new instance reads the file, so this checks what is on disk and not just the list in
    // memory.
    EXPECT_TRUE(Make().Scheduled().empty());
}

TEST_F(LocalNotificationServiceTest, AFileTheGameDidNotWriteIsLeftAloneAndRemindersStayInMemory) {
    // Text that is not JSON, JSON whose "scheduled" is an object instead of a list, and JSON with
    // a list at the top.
    for (const char* foreign : {"nonsense", "{\"scheduled\": {}}", "[]"}) {
        ASSERT_TRUE(engine::WriteFileAtomic(Path(), foreign));
        int errors = engine::Log::Count(engine::LogType::Error);
        auto s = Make();
        EXPECT_TRUE(s.Scheduled().empty()) << foreign;
        EXPECT_GT(engine::Log::Count(engine::LogType::Error), errors) << foreign;
        // Scheduling still returns an id and works in memory; only the writing is held back.
        EXPECT_FALSE(s.ScheduleLocalNotification(At(5000, "r")).empty()) << foreign;
        EXPECT_EQ(s.Scheduled().size(), 1u) << foreign;
        // Cancelling also changes the list, so the file is compared after both operations that
        // could have rewritten it.
        s.CancelAllLocalNotifications();
        std::string text;
        ASSERT_TRUE(engine::ReadFile(Path(), text));
        EXPECT_EQ(text, foreign) << "never moved aside or replaced";
    }
    // A file of the right shape is accepted and its bad entries skipped one by one: the one
    // without a date and the bare 7 go, "ok" stays. Its date of 10 is long past, but nothing has
    // polled.
    ASSERT_TRUE(engine::WriteFileAtomic(Path(), R"({"scheduled":[{"body":"ok","fireDate":10},{"body":"no date"},7]})"));
    auto s = Make();
    ASSERT_EQ(s.Scheduled().size(), 1u);
    EXPECT_EQ(s.Scheduled()[0].body, "ok");
}

}  // namespace

namespace {

class PushMgrWiringTest : public testsupport::ServicesFixture {};

TEST_F(PushMgrWiringTest, TheDataManagersLoadCompletionRunsInitAndItsSettingsDecide) {
    AddText("push_1day", "Come back");
    AddText("push_3day", "Miss you");
    AddText("push_7day", "A week");
    AddText("title", "Brindle");
    MakeDataMgrObject();
    dataMgr->isPushOn = true;
    // The fixture's language source says English, so the +kor below shows that the data manager's
    // own language decides.
    dataMgr->language = SystemLanguage::Korean;
    ASSERT_TRUE(DataMgr::pushMgrInit);
    // Called by hand in place of the data manager's load, which would run it on completion.
    DataMgr::pushMgrInit();
    EXPECT_TRUE(push->isInit);
    EXPECT_EQ(messaging->calls, (std::vector<std::string>{"+kor"}));
    engine::World::Get().SendApplicationPause(true);
    ASSERT_EQ(notes->scheduled.size(), 3u);
    EXPECT_EQ(notes->scheduled[0].body, "Come back");
    EXPECT_EQ(notes->scheduled[2].body, "A week");
    EXPECT_EQ(notes->scheduled[0].androidContentTitle, "Brindle");

    dataMgr->isPushOn = false;
    push->SwitchPush();
    EXPECT_TRUE(notes->scheduled.empty());
    EXPECT_EQ(messaging->calls.back(), "-kor");
}

}  // namespace

// Handed to the desktop's scheduler (the calls are recorded, see ReminderSchedulerTest.cpp).
using Calls = std::vector<std::vector<std::string>>;
// Defined in the other test file, so it is declared outside the unnamed namespace; inside, it
// would name a different function and fail to link.
std::unique_ptr<ReminderScheduler> Recording(Calls& calls, const std::string& dataDir);

TEST_F(LocalNotificationServiceTest, EveryScheduledReminderGetsATimerAndCancellingStopsTheirTimers) {
    Calls calls;
    auto s = Make();
    s.SetScheduler(Recording(calls, "/home/ann/.local/share/brindle"));
    // The clock is at 1000, so one day ahead is 1000 + 86400 = 87400 and three days are 1000 +
    // 259200 = 260200.
    const std::string a = s.ScheduleLocalNotification(At(87400, "one day"));
    const std::string b = s.ScheduleLocalNotification(At(260200, "three days"));
    ASSERT_EQ(calls.size(), 2u);
    // A unit name depends only on the folder and the id, so a second scheduler on the same folder
    // gives the same name.
    EXPECT_EQ(calls[0][4], "--unit=" + Recording(calls, "/home/ann/.local/share/brindle")->UnitName(a));
    EXPECT_EQ(calls[1][5], "--on-calendar=" + ReminderScheduler::CalendarTime(260200));
    calls.clear();
    s.CancelAllLocalNotifications();
    ASSERT_EQ(calls.size(), 1u);
    // One command stops both timers: four fixed words, then a timer name for each reminder.
    EXPECT_EQ(calls[0].size(), 6u);
    EXPECT_EQ(calls[0][4], Recording(calls, "/home/ann/.local/share/brindle")->UnitName(a) + ".timer");
    EXPECT_EQ(calls[0][5], Recording(calls, "/home/ann/.local/share/brindle")->UnitName(b) + ".timer");
}

TEST_F(LocalNotificationServiceTest, ATimersRunKeepsAReminderItCouldNotShowForTheNextStart) {
    {
        auto s = Make();
        s.ScheduleLocalNotification(At(2000, "soon"));
        s.ScheduleLocalNotification(At(9000, "later"));
    }
    now = 3000;
    desktop = false;
    {
        auto run = Make();
        // Without this the failed attempt below would remove the reminder, and the next start
        // would have nothing to show.
        run.keepUnshown = true;
        run.Poll();
        EXPECT_EQ(shown, (std::vector<std::string>{"Brindle|soon"})) << "tried once";
        ASSERT_EQ(run.Scheduled().size(), 2u) << "not shown, so still waiting";
    }
    desktop = true;
    auto game = Make();  // the next start shows it
    game.Poll();
    EXPECT_EQ(shown.back(), "Brindle|soon");
    // The failed run recorded the same text, so the count falling from two to one is what proves
    // this attempt succeeded.
    ASSERT_EQ(game.Scheduled().size(), 1u);
    EXPECT_EQ(game.Scheduled()[0].body, "later");
}
