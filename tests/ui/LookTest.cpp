#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/ScrollView.h"
#include "engine/Text.h"
#include "engine/UiTheme.h"
#include "ui/AdHelper.h"
#include "ui/BannerView.h"
#include "ui/HouseAdLook.h"
#include "ui/HouseAdServer.h"
#include "ui/MessageDemo.h"
#include "ui/MessageHelper.h"
#include "ui/MsgBox.h"
#include "ui/MsgBoxLook.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QThread>

using namespace relmap;

namespace {

// Renders land next to the test program, in looks/, for a person to look at.
void save(const QImage &image, const QString &name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/looks");
    QDir().mkpath(dir);
    EXPECT_TRUE(image.save(dir + QLatin1Char('/') + name));
}

// Integer mean of the three channels, from 0 to 255; alpha is ignored. It reaches 255 only when
// all three channels are full.
int brightness(QRgb c)
{
    return (qRed(c) + qGreen(c) + qBlue(c)) / 3;
}

// A plain screen with a tappable button in the middle, under the message layer.
class LookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GameObject *canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>(0);
        GameObject *page = GameObject::Create("Page", canvas);
        page->SetRect(canvas->size());
        page->AddComponent<Image>(TexturePtr(), UiTheme::page());
        GameObject *under = GameObject::Create("Under", canvas);
        under->SetRect({600, 200});
        under->AddComponent<Image>(TexturePtr(), UiTheme::accentSoft());
        // The counter tells whether a tap got through whatever lies above the button.
        under->AddComponent<Button>()->AddListener([this] { ++underClicks; });
        GameObject *title = GameObject::Create("Title", canvas);
        title->SetRect({1000, 120});
        title->SetLocalPosition({0, 800});
        title->AddComponent<Text>("My diagrams", 64)->SetColor(UiTheme::text());

        GameObject *layer = GameObject::Create("MsgCanvas");
        layer->AddComponent<Canvas>(100);
        box = MsgBoxLook::Build(layer);
        // Gives the box its first frames before a test puts a message up.
        frames(2);
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }
    // A tap at the centre of the object's rect on screen, as a finger would.
    void tap(GameObject *o)
    {
        // A failed ASSERT leaves only this helper, not the test that called it, but it does keep
        // the next line from reading an absent rect.
        ASSERT_TRUE(o->screenRect());
        const QPointF c = o->screenRect()->center();
        // Turns the rect's y around for the input: a centre 1700 from the top of a 1920-high
        // screen is tapped at 220 from the bottom.
        const QPointF at(c.x(), engine.screenSize().height() - c.y());
        engine.input().MouseDown(0, at);
        // Press and release get a step each, so the engine handles them in separate frames.
        engine.Step();
        engine.input().MouseUp(0, at);
        engine.Step();
    }
    void tapScreen(QPointF yUp)
    {
        engine.input().MouseDown(0, yUp);
        engine.Step();
        engine.input().MouseUp(0, yUp);
        engine.Step();
    }

    Engine engine;
    MsgBox *box = nullptr;
    int underClicks = 0;
};

TEST_F(LookTest, MessageBoxIsAModalCardAndClosesOnATap)
{
    const QImage before = engine.RenderToImage();
    QString answer;
    MessageDemo::Open([&](const QString &a) { answer = a; });
    frames(2);
    const QImage shown = engine.RenderToImage();
    save(shown, "message-box.png");

    // The card is white in the middle of the screen; the guard dims what lies around it.
    const QRectF card = *box->Box->screenRect();
    EXPECT_GT(card.width(), 800);
    EXPECT_EQ(brightness(shown.pixel(card.center().x(), card.top() + 30)), 255);
    // The corner lies outside the card. The drop must exceed 60: a page brightness of 240, say,
    // would have to fall below 180.
    EXPECT_LT(brightness(shown.pixel(20, 20)), brightness(before.pixel(20, 20)) - 60);
    ASSERT_EQ(box->ButtonList.size(), 2u);
    for (GameObject *b : box->ButtonList)
        EXPECT_GE(b->screenRect()->height(), 120); // a thumb's worth
    EXPECT_EQ(box->ButtonList[0]->GetComponent<Button>()->dumpText(), QStringLiteral("YES"));

    // Touches off the card are caught by the guard; the button below stays untouched.
    tapScreen({540, 960 + 700});
    // This tap lands on the card itself, right over the covered button. It must neither reach that
    // button nor answer the question.
    tapScreen({540, 960});
    EXPECT_EQ(underClicks, 0);
    EXPECT_TRUE(answer.isEmpty());

    tap(box->ButtonList[1]);
    EXPECT_EQ(answer, QStringLiteral("no"));
    EXPECT_FALSE(MessageHelper::IsMsgCanvasOn());
    EXPECT_TRUE(box->ContentList.empty());
    const QImage after = engine.RenderToImage();
    EXPECT_EQ(after.pixel(20, 20), before.pixel(20, 20));
    // The same tap as before the message closed; now it must get through, which shows that the
    // hidden layer no longer catches input.
    tapScreen({540, 960});
    EXPECT_EQ(underClicks, 1);
}

TEST_F(LookTest, LongTextsAndThreeButtonsStayInsideTheCard)
{
    MessageHelper::Show(
        QStringLiteral("A backup of this diagram is on your account. Open it as a new diagram, or "
                       "replace the diagram on this phone with it?"),
        QStringLiteral("New"), QStringLiteral("Replace"), QStringLiteral("Cancel"), nullptr, nullptr,
        nullptr);
    frames(2);
    save(engine.RenderToImage(), "message-box-three-buttons.png");
    const QRectF card = *box->Box->screenRect();
    // QRectF::contains accepts touching edges, so only a rect that really sticks out of the card
    // fails.
    for (GameObject *o : box->ContentList)
        EXPECT_TRUE(card.contains(*o->screenRect()));
    for (GameObject *o : box->ButtonList)
        EXPECT_TRUE(card.contains(*o->screenRect()));
}

class AdLookTest : public LookTest
{
protected:
    void SetUp() override
    {
        LookTest::SetUp();
        server->SetPresenter(&look);
        server->SetInventory({{"Enjoying relmap?", "A short review helps others find the app.",
                               "Rate this app", "https://morvessa.com/"}});
    }
    void TearDown() override
    {
        // Both steps must happen while look still exists: first the helper with its ads, then the
        // server's bare pointer to look.
        helper.reset();
        server->SetPresenter(nullptr);
    }
    bool waitFor(const std::function<bool()> &done)
    {
        // This loop does not step the engine, so it can only wait for what ad callbacks do. Tests
        // call frames() afterwards, before they render.
        QDeadlineTimer deadline(5000);
        while (!done() && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        return done();
    }

    HouseAdLook look;
    std::shared_ptr<HouseAdServer> server = std::make_shared<HouseAdServer>(10);
    std::unique_ptr<AdHelper> helper =
        std::make_unique<AdHelper>(server, AdIds{"app", "banner", "interstitial"}, true);
};

TEST_F(AdLookTest, BannersSitOnTheirEdgeAboveTheScreen)
{
    struct Case
    {
        const char *file;
        AdSize size;
        AdPosition position;
        QRectF onScreen;
    };
    // Banner units come out three times as large on this screen: 320x150 becomes 960x450 and
    // 320x50 becomes 960x150. Centring leaves (1080 - 960) / 2 = 60 at each side, and the bottom
    // banner starts at 1920 - 450 = 1470.
    const std::vector<Case> cases = {
        {"banner-editor.png",
         AdHelper::EditorBannerSize(engine.screenSize()),
         AdPosition::Bottom,
         {60, 1920 - 450, 960, 450}},
        {"banner-gallery.png", AdSize::Banner(), AdPosition::Top, {60, 0, 960, 150}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        BannerView *banner = helper->RequestBanner(c.size, c.position);
        ASSERT_TRUE(waitFor([&] { return look.layer() && look.layer()->Find("Banner"); }));
        frames(2);
        save(engine.RenderToImage(), c.file);
        EXPECT_EQ(*look.layer()->Find("Banner")->screenRect(), c.onScreen);
        // Hiding must remove the object, or the next case's wait would be satisfied by the old
        // banner.
        banner->Hide();
        frames(1);
        EXPECT_EQ(look.layer()->Find("Banner"), nullptr);
    }
}

TEST_F(AdLookTest, ABannerReturnsAfterAScreenChange)
{
    engine.RegisterScene("Other", [] { GameObject::Create("Screen")->AddComponent<Canvas>(0); });
    BannerView *banner = helper->RequestBanner(AdSize::Banner(), AdPosition::Top);
    ASSERT_TRUE(waitFor([&] { return look.layer() && look.layer()->Find("Banner"); }));
    engine.LoadScene("Other");
    frames(1);
    // The layer went with the old scene, and the look has to report null rather than keep a
    // pointer to it.
    EXPECT_EQ(look.layer(), nullptr);
    banner->Hide(); // as a screen does when it starts
    // Hide has just run with no layer present. Show must then build a new one at once, as no frame
    // or event comes before the checks.
    banner->Show();
    ASSERT_NE(look.layer(), nullptr);
    EXPECT_NE(look.layer()->Find("Banner"), nullptr);
}

// A dialog that needs the space wins: the banner steps aside while a control of a layer that stays
// in place (dialogs, menus, message boxes) lies under it, and comes back once it is gone. The
// screen's own scrolling content and controls scrolled out of a viewport's sight do not count.
TEST_F(AdLookTest, ABannerNeverCoversAControl)
{
    helper->RequestBanner(AdHelper::EditorBannerSize(engine.screenSize()), AdPosition::Bottom);
    ASSERT_TRUE(waitFor([&] { return look.layer() && look.layer()->Find("Banner"); }));
    GameObject *banner = look.layer()->Find("Banner");
    const QRectF area = *banner->screenRect();
    // A button 100 px above the bottom edge, below a fresh layer of the given order.
    auto buttonOn = [&](int order, const char *name) {
        GameObject *layer = GameObject::Create(QString::fromLatin1(name));
        layer->AddComponent<Canvas>(order);
        GameObject *button = GameObject::Create("Close", layer);
        button->SetRect({280, 80});
        button->SetLocalPosition({0, -1920 / 2 + 100});
        button->AddComponent<Button>();
        EXPECT_TRUE(area.intersects(*button->screenRect()));
        return button;
    };

    GameObject *content = buttonOn(0, "Content");
    frames(1);
    EXPECT_TRUE(banner->activeSelf()) << "the screen's content scrolls out from under it";

    GameObject *close = buttonOn(20, "Dialog");
    frames(1);
    EXPECT_FALSE(banner->activeSelf());
    // A dialog above with its guard over the screen: the button below takes no taps now.
    GameObject *guarded = GameObject::Create("Guarded");
    guarded->AddComponent<Canvas>(40);
    GameObject *guard = GameObject::Create("Guard", guarded);
    guard->SetRect(guarded->size());
    guard->AddComponent<Image>(TexturePtr(), Color{0, 0, 0, 0.4f});
    frames(1);
    EXPECT_TRUE(banner->activeSelf()) << "a control under a guard is not covered by the banner";
    guarded->SetActive(false);
    frames(1);
    EXPECT_FALSE(banner->activeSelf());
    close->SetActive(false);
    frames(1);
    EXPECT_TRUE(banner->activeSelf());

    // In a scroll view that ends above the banner, a row below the fold is out of sight.
    GameObject *dialog = GameObject::Create("ListDialog");
    dialog->AddComponent<Canvas>(20);
    ScrollView *scroll = ScrollView::Build(dialog, "List", {1000, 800}, 2000);
    scroll->gameObject()->SetLocalPosition({0, 200});
    GameObject *row = GameObject::Create("Row", scroll->content());
    row->SetRect({1000, 100});
    row->AddComponent<Button>();
    row->SetLocalPosition({0, -1300});
    frames(1);
    ASSERT_TRUE(area.intersects(*row->screenRect()));
    EXPECT_TRUE(banner->activeSelf());
    content->SetActive(false);
}

TEST_F(AdLookTest, InterstitialCoversTheScreenUntilClosed)
{
    helper->RequestInterstitial();
    helper->ShowInterstitial();
    ASSERT_TRUE(waitFor([&] { return look.layer() && look.layer()->Find("Interstitial"); }));
    frames(2);
    save(engine.RenderToImage(), "interstitial.png");

    GameObject *close = look.layer()->Find("Interstitial/Card/Close");
    ASSERT_NE(close, nullptr);
    tapScreen({540, 150}); // on the dimmed screen: caught
    EXPECT_EQ(underClicks, 0);
    tap(close);
    EXPECT_EQ(look.layer()->Find("Interstitial"), nullptr);
    tapScreen({540, 960});
    EXPECT_EQ(underClicks, 1);
}

} // namespace
