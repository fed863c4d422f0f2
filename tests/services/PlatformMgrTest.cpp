// Sign-in, the own-row and top-list loads with their paging, and score posts, over the fake game service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ServicesFixture.h"

namespace {

// Follows PlatformMgr from sign-in through the loads of the player's own row and of the top list
// to score posts, over a fake game service that records what it was asked. Results land in
// _rankList and myRankInfo, and isNeedRankInfo says whether a refresh is due. The hooks stand for
// the screen: they report the busy indicator and each refill of the list. The fake answers within
// the call unless holdCompletions is set, so most checks follow the call directly.
class PlatformMgrTest : public testsupport::ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        MakeDataMgrObject();
    }
    // n other players with scores 10000, 9990, ... and optionally the local player among them.
    void AddPlayers(int n) {
        for (int i = 0; i < n; ++i)
            game->board.entries.push_back({"p" + std::to_string(i), "Player" + std::to_string(i), 10000 - 10 * i, i});
    }
};

TEST_F(PlatformMgrTest, ScoresAboveZeroArePostedAndLoggedOthersOnlyRunTheAction) {
    struct Case {
        int64_t score;
        bool posted;
    };
    for (Case c : {Case{0, false}, Case{-5, false}, Case{1, true}, Case{4321, true}}) {
        game->signedIn = true;
        // The fakes collect across calls, so both records are emptied before each case is counted.
        game->reported.clear();
        analytics->events.clear();
        int actions = 0;
        platform->ReportScore(PlatformMgr::L_Competition, c.score, [&] { ++actions; });
        EXPECT_EQ(actions, 1) << c.score;
        EXPECT_EQ(game->reported.size(), c.posted ? 1u : 0u) << c.score;
        // This has to stop the test on a mismatch, because the first event is read just below.
        ASSERT_EQ(analytics->events.size(), c.posted ? 1u : 0u) << c.score;
        if (c.posted) {
            EXPECT_EQ(analytics->events[0].name, "post_score");
            EXPECT_EQ(std::get<int64_t>(analytics->events[0].parameters[0].value), c.score);
        }
    }
}

TEST_F(PlatformMgrTest, NotSignedInPostsNothingButStillLogsAndRunsTheAction) {
    game->signedIn = false;
    int actions = 0;
    platform->ReportScore(PlatformMgr::L_Competition, 700, [&] { ++actions; });
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(game->reported.empty());
    // The event does not depend on the post: it is sent although no score reached the service.
    EXPECT_EQ(analytics->events.size(), 1u);
}

TEST_F(PlatformMgrTest, FullRefreshStopsAtOneHundredRowsAfterFivePagesOfTwenty) {
    AddPlayers(150);
    game->board.entries.push_back({game->playerId, "Me", 9995, 0});  // second place
    std::vector<bool> busy;
    PlatformMgr::hooks.showRankProgress = [&](bool v) { busy.push_back(v); };
    int refills = 0;
    PlatformMgr::hooks.initRankList = [&] { ++refills; };

    // One call does it all: it signs in, loads the own row and then fills the list page by page.
    platform->Authenticate();

    ASSERT_EQ(platform->_rankList.size(), 100u);
    // The page of one fetches the own row. Five pages of 20 then reach 100 rows, and loading stops
    // there although 151 players are on the board.
    EXPECT_EQ(game->pageSizes, (std::vector<int>{1, 20, 20, 20, 20, 20}));
    EXPECT_EQ(platform->_rankList.front().rank, 1);
    EXPECT_EQ(platform->_rankList.front().point, 10000);
    EXPECT_EQ(platform->_rankList[1].userName, "Me");
    EXPECT_EQ(platform->_rankList.back().rank, 100);
    ASSERT_TRUE(platform->myRankInfo);
    // 9995 lies between the 10000 of the first player and the 9990 of the second, which makes it
    // rank 2.
    EXPECT_EQ(platform->myRankInfo->rank, 2);
    EXPECT_EQ(platform->myRankInfo->userName, "Me");
    EXPECT_EQ(platform->myRankInfo->point, 9995);
    EXPECT_FALSE(platform->isNeedRankInfo);
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_GE(refills, 1);
}

TEST_F(PlatformMgrTest, AShortLastPageEndsTheLoad) {
    AddPlayers(45);
    game->signedIn = true;
    int done = 0;
    platform->GetLeaderboardInfo(PlatformMgr::L_Competition, [&] { ++done; }, 20);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(platform->_rankList.size(), 45u);
    // The third request still asks for 20 and gets 5; a page shorter than requested marks the end,
    // so no fourth is sent.
    EXPECT_EQ(game->pageSizes, (std::vector<int>{20, 20, 20}));
}

TEST_F(PlatformMgrTest, ExactlyFullPagesAskOnceMoreAndEndOnTheEmptyPage) {
    AddPlayers(40);
    game->signedIn = true;
    platform->GetLeaderboardInfo(PlatformMgr::L_Competition, [] {}, 20);
    EXPECT_EQ(platform->_rankList.size(), 40u);
    // After 20 and 20 rows nothing shows yet that the list is finished, since both pages were
    // full. Only the empty third page ends the load.
    EXPECT_EQ(game->pageLoads, 3);
}

TEST_F(PlatformMgrTest, ALoadWithoutTheLocalUsersScoreKeepsTheDefaultOwnRow) {
    AddPlayers(5);
    game->signedIn = true;
    platform->GetRankInfo();
    // The own row exists even though the player has no score; it holds placeholder values, so the
    // screen has something to show.
    ASSERT_TRUE(platform->myRankInfo);
    EXPECT_EQ(platform->myRankInfo->rank, 0);
    EXPECT_EQ(platform->myRankInfo->userName, "---");
    EXPECT_EQ(platform->myRankInfo->point, 0);
    EXPECT_EQ(platform->_rankList.size(), 5u);
}

TEST_F(PlatformMgrTest, ADeclinedSignInRunsEveryLoadAtOnceAndStillStartsTheCloudStore) {
    game->signInSucceeds = false;
    AddPlayers(30);
    int refills = 0;
    PlatformMgr::hooks.initRankList = [&] { ++refills; };
    platform->Authenticate();
    EXPECT_EQ(game->signInCalls, 1);
    EXPECT_EQ(game->pageLoads, 0);
    EXPECT_TRUE(platform->_rankList.empty());
    EXPECT_FALSE(platform->myRankInfo);  // never needed
    EXPECT_FALSE(platform->isNeedRankInfo);
    EXPECT_EQ(refills, 0);
    // The cloud store does not depend on the game service, so a refused sign-in must not keep it
    // from starting.
    EXPECT_EQ(cloud->initialiseCalls, 1);

    int actions = 0;
    // Even when signed out the action runs, and at once; a caller that continues its work in the
    // action would otherwise be stuck.
    platform->GetMyRank(PlatformMgr::L_Competition, [&] { ++actions; });
    EXPECT_EQ(actions, 1);
}

TEST_F(PlatformMgrTest, SignInIsTriedOncePerRunLaterStartsOnlyRefreshWhenNeeded) {
    AddPlayers(3);
    platform->Authenticate();
    int loads = game->pageLoads;
    platform->Authenticate();
    EXPECT_EQ(game->signInCalls, 1);
    EXPECT_EQ(game->pageLoads, loads);  // nothing needed
    // Raising the flag makes the third call load again, still without a second attempt to sign in.
    platform->isNeedRankInfo = true;
    platform->Authenticate();
    EXPECT_EQ(game->signInCalls, 1);
    EXPECT_GT(game->pageLoads, loads);
}

TEST_F(PlatformMgrTest, AnUnknownLeaderboardLeavesTheBusyIndicatorAndTheNeedFlag) {
    game->leaderboardId = "SOMETHING_ELSE";
    game->signedIn = true;
    std::vector<bool> busy;
    PlatformMgr::hooks.showRankProgress = [&](bool v) { busy.push_back(v); };
    platform->GetRankInfo();
    EXPECT_EQ(busy, (std::vector<bool>{true}));
    EXPECT_TRUE(platform->isNeedRankInfo);
}

TEST_F(PlatformMgrTest, AFailedLoadRunsItsActionWithoutRefillingTheList) {
    game->signedIn = true;
    game->loadsFail = true;
    AddPlayers(3);
    int refills = 0, done = 0;
    PlatformMgr::hooks.initRankList = [&] { ++refills; };
    platform->GetLeaderboardInfo(PlatformMgr::L_Competition, [&] { ++done; }, 20);
    EXPECT_EQ(done, 1);
    // The caller is told that the load is over, but the list on screen is not refilled from a load
    // that brought nothing.
    EXPECT_EQ(refills, 0);
    EXPECT_TRUE(platform->_rankList.empty());
}

TEST_F(PlatformMgrTest, AnOlderLoadAnsweringLateDoesNotRunTheNewerAction) {
    AddPlayers(10);
    game->signedIn = true;
    game->holdCompletions = true;
    int first = 0, second = 0;
    platform->GetMyRank(PlatformMgr::L_Competition, [&] { ++first; });
    platform->GetLeaderboardInfo(PlatformMgr::L_Competition, [&] { ++second; }, 20);
    // Both held answers are delivered, but starting the second load replaced the waiting action.
    // The first action is dropped, not postponed, and the second runs once, not once for each
    // answer.
    EXPECT_EQ(game->RunPending(), 2);
    EXPECT_EQ(first, 0);  // replaced
    EXPECT_EQ(second, 1);
    EXPECT_EQ(platform->_rankList.size(), 10u);
}

TEST_F(PlatformMgrTest, TheEndOfARankGameFindsTheNewRankInTheOwnRow) {
    AddPlayers(4);  // 10000, 9990, 9980, 9970
    game->signedIn = true;
    std::optional<RankInfo> seen;
    // The action runs after the post has reached the board, so the load inside it already sees the
    // new score: 9985 falls between 9990 and 9980, which is rank 3.
    platform->ReportScore(PlatformMgr::L_Competition, 9985, [&] {
        platform->GetMyRank(PlatformMgr::L_Competition, [&] {
            seen = platform->myRankInfo;
            // The flag is set inside the action and must still be set at the end, so the load may
            // not clear it after running its action.
            platform->isNeedRankInfo = true;
        });
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->rank, 3);
    EXPECT_EQ(seen->point, 9985);
    EXPECT_EQ(seen->userName, game->playerName);
    EXPECT_TRUE(platform->isNeedRankInfo);
}

TEST_F(PlatformMgrTest, SetMyRankCreatesTheOwnRowWhenMissing) {
    // No own row exists before the first load or SetMyRank, so readers must check for it.
    EXPECT_FALSE(platform->myRankInfo);
    platform->SetMyRank(7, "Seven", 77);
    ASSERT_TRUE(platform->myRankInfo);
    EXPECT_EQ(platform->myRankInfo->rank, 7);
    EXPECT_EQ(platform->myRankInfo->userName, "Seven");
    EXPECT_EQ(platform->myRankInfo->point, 77);
}

TEST_F(PlatformMgrTest, TheSavedDateLineIsRefreshedFiveSecondsAfterSignIn) {
    int refreshed = 0;
    PlatformMgr::hooks.setSavedDataInfo = [&] { ++refreshed; };
    platform->Authenticate();
    // At 60 frames a second, five seconds are 300 frames. The checks fall at 298 and 302, leaving
    // two frames of tolerance on either side.
    Frames(60 * 5 - 2);
    EXPECT_EQ(refreshed, 0);
    Frames(4);
    EXPECT_EQ(refreshed, 1);
}

TEST_F(PlatformMgrTest, SampleRowsAreSortedByPointsWithTheOwnRowAmongThem) {
    platform->SetDummyRankList();
    ASSERT_EQ(platform->_rankList.size(), 21u);
    for (size_t i = 0; i < platform->_rankList.size(); ++i) {
        // Ranks here are plain positions, so rows with equal points would still get different
        // ranks.
        EXPECT_EQ(platform->_rankList[i].rank, static_cast<int>(i + 1));
        if (i) {
            EXPECT_GE(platform->_rankList[i - 1].point, platform->_rankList[i].point);
        }
    }
    ASSERT_TRUE(platform->myRankInfo);
    // The rank is used as a one-based index below; a rank of 0 would wrap round to a huge index,
    // so the test stops here first.
    ASSERT_GE(platform->myRankInfo->rank, 1);
    const RankInfo& row = platform->_rankList[static_cast<size_t>(platform->myRankInfo->rank - 1)];
    EXPECT_EQ(row.userName, platform->myRankInfo->userName);
    EXPECT_EQ(row.point, platform->myRankInfo->point);
}

}  // namespace
