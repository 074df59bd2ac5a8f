/*
 * Checks the list screen's start sequence frame by frame, the prompts that depend on the start
 * count, and the back end's health check. The list tests step the engine and read what the fake
 * services, the store and the analytics record have seen. The count under AppKickCount goes up by
 * one per start and, with the first day of use and the first-of-run flag, decides between review
 * request, interstitial and neither. The health check tests need no screen: one maps answers to
 * statuses, the other asks an HTTP server on its own thread.
 */
#include "ListFixture.h"

#include "cloud/BackendHealthCheck.h"
#include "list/KickCounter.h"
#include "platform/Settings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QTimer>
#include <httplib.h>

#include <thread>

using namespace relmap;
using namespace relmap::test;

namespace {

class ListStartTest : public ListFixture
{
};

TEST_F(ListStartTest, SequenceRunsItsStepsFramesApart)
{
    storeEntries({MakeEntry("A"), MakeEntry("B")});
    services->splashPolls = 2;
    openList();

    // The frame in which each step is first seen done.
    std::map<std::string, long long> seen;
    auto mark = [&](const std::string &step, bool done) {
        if (done && !seen.count(step))
            seen[step] = engine.clock().frameCount;
    };
    GameObject *loading = find("Canvas/Loading");
    ASSERT_TRUE(loading);
    for (int i = 0; i < 120 && !seen.count("logged"); ++i) {
        engine.Step();
        mark("loaded", ListCommon::_Diagrams.has_value());
        mark("listed", view()->diagrams().size() == 2);
        mark("menuUser", bool(find("Canvas/MenuUser")->GetComponent<Image>()->texture()));
        mark("ads", services->adsCreatedFrame.has_value());
        mark("counted", store->GetInt("AppKickCount") == 1);
        mark("backend", services->backendFrame.has_value());
        mark("logged", countEvents("list_view") == 1);
        // The loading cover must stay up from the load until the start is logged, and be gone once
        // it is.
        if (seen.count("loaded") && !seen.count("logged")) {
            EXPECT_TRUE(loading->activeSelf()) << "frame " << engine.clock().frameCount;
        }
    }

    // Three splash polls, each about 0.1 s (6 frames at 60 Hz) after the one before; the last one loads.
    ASSERT_EQ(services->splashPollFrames.size(), 3u);
    // 0.1 s is 6 frames of 1/60 s; a sum of frame times that falls just short takes a seventh.
    for (size_t i = 1; i < 3; ++i) {
        const long long gap = services->splashPollFrames[i] - services->splashPollFrames[i - 1];
        EXPECT_GE(gap, 6);
        EXPECT_LE(gap, 7);
    }
    // Steps are measured from frame p, which loads the list. With p = 20 the list shows in 23, the
    // user image and the ads come in 29, the count in 32, the back-end check in 35 and the log in
    // 38. A step never seen reads as 0 from the map and fails its check.
    const long long p = seen["loaded"];
    EXPECT_EQ(p, services->splashPollFrames.back());
    EXPECT_EQ(seen["listed"], p + 3);
    EXPECT_EQ(seen["menuUser"], p + 9);
    EXPECT_EQ(seen["ads"], p + 9);
    EXPECT_EQ(seen["counted"], p + 12);
    EXPECT_EQ(seen["backend"], p + 15);
    EXPECT_EQ(seen["logged"], p + 18);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_EQ(services->adCalls, QStringList({"SetAppId", "RequestInterstitial"}));
    EXPECT_EQ(lastEvent("list_view")->params.value("count").toInt(), 2);
    EXPECT_FALSE(ListGameController::_isFirst);
    EXPECT_TRUE(services->questions.empty());
}

TEST_F(ListStartTest, StartCountDecidesBetweenReviewAndInterstitial)
{
    using Prompt = KickCounter::Prompt;
    struct Case
    {
        int start;
        bool firstOfRun;
        Prompt expected;
    };
    // Rows at 50, 300, 600 and 900 expect a review whether or not the start is the run's first. At
    // the other counts the first start of a run gets no prompt and a later one an interstitial: 49
    // gives Interstitial on a return and None on a first start.
    const Case cases[] = {
        {1, true, Prompt::None},      {49, false, Prompt::Interstitial},  {49, true, Prompt::None},
        {50, false, Prompt::Review},  {50, true, Prompt::Review},         {51, false, Prompt::Interstitial},
        {300, false, Prompt::Review}, {301, false, Prompt::Interstitial}, {600, false, Prompt::Review},
        {600, true, Prompt::Review},  {900, false, Prompt::Review},       {301, true, Prompt::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + (c.firstOfRun ? " (first of run)" : ""));
        // Each row plays a new run: list, controller state, services and events are renewed, and
        // the flag is set after the reset so that the row's value stands.
        ListCommon::Reset();
        ListGameController::ResetForTests();
        ListGameController::_isFirst = c.firstOfRun;
        services = std::make_shared<FakeListServices>();
        Analytics::ClearRecorded();
        // The start itself adds one, so the row for start 50 stores 49. FirstUseAt is removed so
        // that no row inherits it from the one before.
        ASSERT_TRUE(store->SetInt("AppKickCount", c.start - 1) && store->DeleteKey("FirstUseAt") && store->Save());
        services->now = services->now.addDays(2); // past any first day an earlier row began
        openList();
        runStart();

        EXPECT_EQ(store->GetInt("AppKickCount"), c.start);
        const bool reviewed =
            !services->questions.empty() && services->questions.back().text == "MessageRequestRate";
        const bool interstitial = services->adCalls.contains("ShowInterstitial");
        EXPECT_EQ(reviewed, c.expected == Prompt::Review);
        EXPECT_EQ(interstitial, c.expected == Prompt::Interstitial);
        EXPECT_EQ(countEvents("request_review"), c.expected == Prompt::Review ? 1 : 0);
        if (reviewed) {
            EXPECT_EQ(lastEvent("request_review")->params.value("timing"), QVariant(c.start));
            EXPECT_EQ(services->questions.back().yes, "RateOk");
            EXPECT_EQ(services->questions.back().no, "RateCancel");
            answer(true);
            EXPECT_EQ(services->opened, QStringList{Settings::Current().storePageUrl()});
        }
    }
}

// A newcomer sees no interstitial and no review request on their first day, however often they
// come back to the list; a day after the first start the prompts come as the count says.
TEST_F(ListStartTest, NoPromptOnTheFirstDayOfUse)
{
    const QDateTime firstStart = services->now;
    // Starts lie a minute apart, so start 3 comes 2 minutes after the first. The last one falls on
    // a review count and would ask if the first day did not hold it back.
    for (int start = 1; start <= KickCounter::kFirstReviewAt; ++start) {
        services->now = firstStart.addSecs((start - 1) * 60);
        openList();
        runStart();
    }
    EXPECT_EQ(store->GetInt("AppKickCount"), KickCounter::kFirstReviewAt);
    EXPECT_TRUE(services->adCalls.filter("ShowInterstitial").isEmpty());
    EXPECT_EQ(countEvents("request_review"), 0);
    EXPECT_TRUE(services->questions.empty());

    // Exactly 24 hours after the first start is already late enough. This start is one past the
    // review count, so an interstitial is due.
    services->now = firstStart.addDays(1);
    openList();
    runStart();
    EXPECT_EQ(services->adCalls.filter("ShowInterstitial").size(), 1);
}

TEST_F(ListStartTest, EveryReturnCountsButAdsAreSetUpOncePerRun)
{
    openList();
    runStart();
    EXPECT_TRUE(services->adCalls.filter("ShowInterstitial").isEmpty());
    services->now = services->now.addDays(1);
    for (int start = 2; start <= 3; ++start) {
        openList();
        runStart();
        EXPECT_EQ(store->GetInt("AppKickCount"), start);
    }
    // The ads object made in the first start serves the later ones, although the scene is loaded
    // anew each time.
    EXPECT_EQ(services->adsCreated, 1);
    EXPECT_EQ(services->adCalls,
              QStringList({"SetAppId", "RequestInterstitial", "ShowInterstitial", "ShowInterstitial"}));
}

TEST_F(ListStartTest, LoadFailureAsksAndStillListsWhatWasRead)
{
    const DiagramList entries{MakeEntry("First"), MakeEntry("Damaged"), MakeEntry("Last")};
    storeEntries(entries);
    // Puts text that is not JSON under the second entry's ID, so that entry alone fails to load
    // and the other two keep their order.
    ASSERT_TRUE(store->SetString("ds" + entries[1]->ID, "{not json") && store->Save());

    openList();
    runStart();

    ASSERT_EQ(services->questions.size(), 1u);
    EXPECT_EQ(services->questions[0].text, "ErrorLoadDiagram");
    EXPECT_EQ(services->questions[0].yes, "YES");
    EXPECT_EQ(services->questions[0].no, "NO");
    ASSERT_EQ(view()->diagrams().size(), 2u);
    EXPECT_EQ(textOf(row(0)->Find("Button/Name")), "First");
    EXPECT_EQ(textOf(row(1)->Find("Button/Name")), "Last");
    EXPECT_EQ(lastEvent("list_view")->params.value("count").toInt(), 2);

    answer(false);
    EXPECT_TRUE(services->opened.isEmpty());
    answer(true);
    EXPECT_EQ(services->opened, QStringList{"InquiryUrl"});

    // The store is read once per run: a second start neither reads nor asks again.
    openList();
    runStart();
    EXPECT_EQ(services->questions.size(), 1u);
}

TEST(BackendHealthCheckTest, AnswersMapToStatuses)
{
    struct Case
    {
        int http;
        QByteArray body;
        BackendStatus expected;
    };
    // Available needs both code 200 and a body whose status is ok: 503 with an ok body is
    // Unavailable, and so is 200 with a body that is not JSON. Code 0 stands for no HTTP answer
    // and gives Unreachable.
    const Case cases[] = {
        {200, R"({"status":"ok","project":"p"})", BackendStatus::Available},
        {200, R"({"status":"degraded"})", BackendStatus::Unavailable},
        {200, "not json", BackendStatus::Unavailable},
        {503, R"({"status":"ok"})", BackendStatus::Unavailable},
        {0, {}, BackendStatus::Unreachable},
    };
    for (const Case &c : cases)
        EXPECT_EQ(BackendHealthCheck::StatusOf(c.http, c.body), c.expected) << c.http << " " << c.body.data();
    // The health path is added to the root's own path: a slash at its end is not doubled, and a
    // query is dropped.
    EXPECT_EQ(BackendHealthCheck::HealthUrl(QUrl("http://127.0.0.1:9000/")).toString(),
              "http://127.0.0.1:9000/health");
    EXPECT_EQ(BackendHealthCheck::HealthUrl(QUrl("https://h.example/db?x=1")).toString(),
              "https://h.example/db/health");
}

TEST(BackendHealthCheckTest, AsksTheRunningBackEnd)
{
    httplib::Server server;
    server.set_keep_alive_max_count(1); // so stop() need not wait out a kept-alive connection
    // The handler reads this by reference on the server thread; the test changes it between two
    // checks, after the first has been answered.
    int status = 200;
    server.Get("/health", [&](const httplib::Request &, httplib::Response &r) {
        r.status = status;
        r.set_content(R"({"status":"ok"})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    QNetworkAccessManager network;
    // Turns the callback into a plain return value by running an event loop until the answer
    // comes. After 10 s the loop ends anyway, got stays empty and the comparison fails.
    auto check = [&](const QUrl &root) {
        std::optional<BackendStatus> got;
        QEventLoop loop;
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        BackendHealthCheck::Check(network, root, [&](BackendStatus s) {
            got = s;
            loop.quit();
        });
        // If the callback has already run inside Check(), its quit() had no effect because the
        // loop was not running, and exec() would wait for the timer.
        if (!got)
            loop.exec();
        return got;
    };
    const QUrl root(QStringLiteral("http://127.0.0.1:%1").arg(port));
    EXPECT_EQ(check(root), BackendStatus::Available);
    status = 503;
    EXPECT_EQ(check(root), BackendStatus::Unavailable);
    // stop() makes the listening call return, which join() waits for.
    server.stop();
    thread.join();
    QNetworkAccessManager fresh; // no kept-alive connection to the stopped server
    std::optional<BackendStatus> refused;
    QEventLoop loop;
    BackendHealthCheck::Check(fresh, root, [&](BackendStatus s) {
        refused = s;
        loop.quit();
    });
    if (!refused)
        loop.exec();
    EXPECT_EQ(refused, BackendStatus::Unreachable);
    EXPECT_EQ(check(QUrl("file:///etc/passwd")), BackendStatus::Unreachable);
}

} // namespace
