/*
 * Drives AdHelper with a HouseAdServer whose loads take a short delay, and records what reaches
 * the screen and the log. A request starts a load away from the main thread; its outcome is
 * logged, and showing is passed to the presenter on the main thread. The tests therefore have to
 * run the event loop themselves, through waitFor() when something should happen and settle() when
 * nothing should. A fake presenter keeps the button callbacks so that a test can press them, and a
 * Qt message handler collects the ads log under a mutex.
 */
#include "ui/AdHelper.h"
#include "platform/Settings.h"
#include "ui/BannerView.h"
#include "ui/HouseAdPresenter.h"
#include "ui/HouseAdServer.h"
#include "ui/HouseAds.h"
#include "ui/InterstitialAd.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <mutex>
#include <string>
#include <vector>

using namespace relmap;

namespace {

using Log = std::vector<std::string>;

// Lines of the ads category, from whatever thread wrote them.
std::mutex g_linesMutex;
Log g_lines;

// Runs on the thread that logs, hence the lock. While it is installed, messages of other
// categories are dropped and not passed on to the previous handler.
void collect(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QByteArray(context.category) == "relmap.ads") {
        std::lock_guard lock(g_linesMutex);
        g_lines.push_back(message.toStdString());
    }
}

// Returns a copy made under the lock, so callers can search or compare it while the ad thread goes
// on logging.
Log lines()
{
    std::lock_guard lock(g_linesMutex);
    return g_lines;
}

// Records what would be drawn, and on which thread.
class FakePresenter : public HouseAdPresenter
{
public:
    void ShowBanner(const void *, const HouseAd &, AdSize size, AdPosition position, bool testMode,
                    std::function<void()> action) override
    {
        onBannerAction = std::move(action);
        bannerShown = true;
        // Once false this stays false, so a single check at the end of a test covers every banner
        // and interstitial shown before it.
        onMain = onMain && QThread::currentThread() == qApp->thread();
        // Each call becomes a line such as "banner 320x50 top test", which lets a test compare
        // size, position, mode and order in one go.
        calls.push_back("banner " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                        (position == AdPosition::Top ? " top" : " bottom") + (testMode ? " test" : ""));
    }
    void HideBanner(const void *) override
    {
        calls.push_back("hide banner");
        bannerShown = false;
    }
    bool IsBannerShown(const void *) const override { return bannerShown; }
    bool bannerShown = false;
    void ShowInterstitial(const HouseAd &ad, bool testMode, std::function<void()> action,
                          std::function<void()> close) override
    {
        onMain = onMain && QThread::currentThread() == qApp->thread();
        calls.push_back("interstitial " + ad.title.toStdString() + (testMode ? " test" : ""));
        // The callbacks are kept, not run: calling them later stands for the user pressing the
        // button or closing the ad.
        onAction = std::move(action);
        onClose = std::move(close);
    }
    Log calls;
    bool onMain = true;
    std::function<void()> onAction, onClose, onBannerAction;
};

const AdIds kProduction{"app-1", "banner-1", "interstitial-1"};
const HouseAd kRateAd{"Enjoying it?", "Rate us", "Rate", "https://example.org/store"};

class AdHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        {
            std::lock_guard lock(g_linesMutex);
            g_lines.clear();
        }
        // Installed after the old lines are cleared, so each test starts with an empty log.
        previous = qInstallMessageHandler(collect);
        server->SetPresenter(&presenter);
        server->SetInventory({kRateAd});
        server->SetUrlOpener([this](const QString &url) { opened.push_back(url.toStdString()); });
    }
    void TearDown() override
    {
        // The helper goes first, while the handler is still collecting and the presenter it
        // reaches through the server still exists.
        helper.reset();
        qInstallMessageHandler(previous);
    }

    // Lets the ad thread and queued calls run until done() or a generous deadline.
    template <typename Done> bool waitFor(Done done)
    {
        // Five seconds is only the upper limit; the loop ends as soon as the condition holds. The
        // condition is asked once more after the loop, so one met right at the deadline still
        // counts.
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return done();
    }
    // Several load delays, for checking that nothing happens.
    void settle()
    {
        // Five delays of 30 ms make 150 ms, long enough for a load started before the call to
        // finish and for its queued calls to run.
        QDeadlineTimer deadline(5 * kDelayMs);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    bool logged(const std::string &line)
    {
        return waitFor([&] {
            const Log l = lines();
            return std::find(l.begin(), l.end(), line) != l.end();
        });
    }

    static constexpr int kDelayMs = 30;
    QtMessageHandler previous = nullptr;
    // Declared before server and helper, so it is destroyed after them; the server is given a
    // plain pointer to it.
    FakePresenter presenter;
    std::shared_ptr<HouseAdServer> server = std::make_shared<HouseAdServer>(kDelayMs);
    std::unique_ptr<AdHelper> helper = std::make_unique<AdHelper>(server, kProduction);
    Log opened;
};

TEST_F(AdHelperTest, InterstitialAskedForBeforeItLoadedShowsOnTheMainThreadOnceItLoads)
{
    helper->RequestInterstitial();
    // Nothing is loaded yet, so this only sets the reservation. The load that finishes later shows
    // the ad and clears the flag.
    helper->ShowInterstitial();
    EXPECT_TRUE(helper->_isReserveToShowInterstitial);
    EXPECT_TRUE(presenter.calls.empty());

    ASSERT_TRUE(waitFor([&] { return !presenter.calls.empty(); }));
    EXPECT_TRUE(presenter.onMain);
    EXPECT_FALSE(helper->_isReserveToShowInterstitial);
    EXPECT_TRUE(logged("HandleAdOpened event received"));
    EXPECT_EQ(lines(), (Log{"HandleAdLoaded event received", "HandleAdOpened event received"}));

    // Used up: asking again shows nothing.
    helper->ShowInterstitial();
    // An interstitial serves once and no new load follows by itself, so even after a wait the
    // presenter has had just one call.
    settle();
    EXPECT_EQ(presenter.calls, (Log{"interstitial Enjoying it?"}));
}

TEST_F(AdHelperTest, InterstitialLoadedFirstShowsAtOnce)
{
    helper->RequestInterstitial();
    ASSERT_TRUE(waitFor([&] { return helper->interstitial()->IsLoaded(); }));
    helper->ShowInterstitial();
    // Compared without waiting: for a loaded ad the presenter is called inside ShowInterstitial().
    EXPECT_EQ(presenter.calls, (Log{"interstitial Enjoying it?"}));
    EXPECT_FALSE(helper->_isReserveToShowInterstitial);
}

TEST_F(AdHelperTest, ButtonsOfTheShownAdLeaveTheAppAndClose)
{
    helper->RequestInterstitial();
    helper->ShowInterstitial();
    // The fake stores onClose last, so once it is set onAction is ready to be called too.
    ASSERT_TRUE(waitFor([&] { return bool(presenter.onClose); }));
    presenter.onAction();
    EXPECT_EQ(opened, (Log{"https://example.org/store"}));
    EXPECT_TRUE(logged("HandleAdLeavingApplication event received"));
    presenter.onClose();
    EXPECT_TRUE(logged("HandleAdClosed event received"));
}

TEST_F(AdHelperTest, ATappedBannerLeavesTheApp)
{
    helper->RequestBanner(AdSize::Banner(), AdPosition::Top);
    ASSERT_TRUE(waitFor([&] { return bool(presenter.onBannerAction); }));
    presenter.onBannerAction();
    EXPECT_EQ(opened, (Log{"https://example.org/store"}));
    EXPECT_TRUE(logged("HandleAdLeavingApplication event received"));
}

// A tip has nowhere to lead: its button takes the banner away, and showing it again keeps it away.
TEST_F(AdHelperTest, ATappedTipBannerGoesAway)
{
    // The empty last field is the link. Without one, the button removes the banner instead of
    // opening an address.
    server->SetInventory({{"Tip", "Pinch to zoom.", "Got it", ""}});
    BannerView *banner = helper->RequestBanner(AdSize::Banner(), AdPosition::Top);
    ASSERT_TRUE(waitFor([&] { return bool(presenter.onBannerAction); }));
    presenter.onBannerAction();
    ASSERT_TRUE(waitFor([&] { return !presenter.bannerShown; }));
    // Hiding and showing would bring back an ordinary banner, so this pair shows that a dismissed
    // one is gone for good.
    banner->Hide();
    banner->Show();
    settle();
    EXPECT_FALSE(presenter.bannerShown);
    EXPECT_TRUE(opened.empty());
}

TEST_F(AdHelperTest, FailedLoadsOnlyLogAndAReservedInterstitialNeverShows)
{
    server->SetLoadFailure("No fill");
    helper->RequestBanner(AdSize::Banner(), AdPosition::Top);
    helper->RequestInterstitial();
    helper->ShowInterstitial();
    ASSERT_TRUE(waitFor([] { return lines().size() == 2; }));
    // One line comes from the banner and one from the interstitial. Their texts are equal, so the
    // order in which the two loads fail does not matter.
    EXPECT_EQ(lines(), (Log(2, "HandleFailedToReceiveAd event received with message: No fill")));
    settle();
    EXPECT_TRUE(presenter.calls.empty());
}

TEST_F(AdHelperTest, TestModeUsesTheTestIdentifiers)
{
    struct Case
    {
        bool isTest;
        AdIds expected;
        const char *marker;
    };
    for (const Case &c : {Case{false, kProduction, ""}, Case{true, HouseAdServer::kTestIds, " test"}}) {
        SCOPED_TRACE(c.isTest);
        // The old helper is destroyed before the calls are cleared, so no ad from the previous
        // round can add to the count of this one.
        helper.reset();
        presenter.calls.clear();
        helper = std::make_unique<AdHelper>(server, kProduction, c.isTest);
        helper->SetAppId();
        EXPECT_EQ(HouseAdServer::initializedAppId(), c.expected.appId);
        EXPECT_EQ(helper->RequestBanner(AdSize::Banner(), AdPosition::Top)->unitId(),
                  c.expected.bannerUnitId);
        EXPECT_EQ(helper->RequestInterstitial()->unitId(), c.expected.interstitialUnitId);
        helper->ShowInterstitial();
        // The banner shows itself when loaded and the interstitial uses its reservation, which
        // makes two calls, the banner first.
        ASSERT_TRUE(waitFor([&] { return presenter.calls.size() == 2; }));
        EXPECT_EQ(presenter.calls.front(), std::string("banner 320x50 top") + c.marker);
        EXPECT_EQ(presenter.calls.back(), std::string("interstitial Enjoying it?") + c.marker);
    }
}

TEST_F(AdHelperTest, ABannerHiddenAtOnceStaysHiddenUntilShown)
{
    BannerView *banner = helper->RequestBanner(AdHelper::EditorBannerSize({1080, 1920}), AdPosition::Bottom);
    banner->Hide();
    ASSERT_TRUE(logged("HandleAdLoaded event received"));
    // The load has finished by now, yet a banner hidden before that must not appear when it
    // arrives.
    settle();
    EXPECT_TRUE(presenter.calls.empty());
    banner->Show();
    banner->Hide();
    banner->Show();
    // Show and Hide act at once, so three calls in a row leave three lines. A 1080 by 1920 screen
    // gives the height of 150.
    EXPECT_EQ(presenter.calls, (Log{"banner 320x150 bottom", "hide banner", "banner 320x150 bottom"}));
    EXPECT_TRUE(presenter.onMain);
}

TEST_F(AdHelperTest, AdsDestroyedWhileLoadingRaiseNothing)
{
    helper->RequestBanner(AdSize::Banner(), AdPosition::Top);
    helper->RequestInterstitial();
    helper->ShowInterstitial();
    // Both loads are still running here and an interstitial is reserved. Their results must find
    // no one to notify, neither in the log nor on the screen.
    helper.reset();
    settle();
    EXPECT_TRUE(lines().empty());
    EXPECT_TRUE(presenter.calls.empty());
}

TEST(AdHelper, EditorBannerHeightFollowsTheScreenShape)
{
    struct Case
    {
        QSize screen;
        int height;
    };
    // The height depends on screen height divided by width. Ratios of 1.6 and 1.67 give 100, 1.78
    // gives 150 and 2.17 gives 200. Exactly 2.0 still gives 150, while 2000 by 999, just above it,
    // gives 200.
    const std::vector<Case> cases = {
        {{1080, 1920}, 150}, {{1080, 2340}, 200}, {{1200, 1920}, 100},
        {{1080, 1800}, 100}, {{1000, 2000}, 150}, {{999, 2000}, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen.width());
        EXPECT_EQ(AdHelper::EditorBannerSize(c.screen), (AdSize{320, c.height}));
    }
}

} // namespace

namespace {

TEST(HouseAds, HelpersTakeTheIdsOfTheSettingsMode)
{
    const QByteArray builtIn = R"({"adAppId": "app-live", "adBannerUnitId": "banner-live",
        "adInterstitialUnitId": "inter-live", "adTestBannerUnitId": "banner-test",
        "adTestInterstitialUnitId": "inter-test", "adsTestMode": false})";
    struct Case
    {
        const char *overlay;
        AdIds ids;
    };
    // The overlay replaces only the mode flag of the built-in settings. In test mode the banner
    // and interstitial identifiers come from the settings, but the app identifier comes from the
    // server's test set, as the settings hold no test value for it.
    const std::vector<Case> cases = {
        {R"({"adsTestMode": false})", {"app-live", "banner-live", "inter-live"}},
        {R"({"adsTestMode": true})", {HouseAdServer::kTestIds.appId, "banner-test", "inter-test"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.overlay);
        const auto settings = Settings::FromJson(builtIn, c.overlay, "test.json");
        ASSERT_TRUE(settings);
        const auto helper = HouseAds::MakeHelper(*settings);
        EXPECT_EQ(helper->ids().appId, c.ids.appId);
        EXPECT_EQ(helper->ids().bannerUnitId, c.ids.bannerUnitId);
        EXPECT_EQ(helper->ids().interstitialUnitId, c.ids.interstitialUnitId);
    }
}

} // namespace
