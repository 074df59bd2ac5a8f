/*
 * Runs the list screen on an engine that moves on only when a test steps it, with the app's
 * services replaced by a fake that records requests. SetUp() opens a store in a temporary
 * directory and makes it the process-wide instance; tests then call storeEntries(), openList() and
 * runStart() in that order and act through click() and answer(). The store instance, in-memory
 * list, controller statics, analytics record and language override are shared by the whole
 * process, so SetUp() sets them afresh.
 */
#pragma once

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "core/SystemLanguage.h"
#include "engine/VectorShape.h"
#include "cloud/AccountService.h"
#include "list/DiagramListViewController.h"
#include "list/ListGameController.h"
#include "list/ListLook.h"
#include "list/ListScene.h"
#include "list/ListScreenServices.h"
#include "platform/Analytics.h"
#include "platform/PrefsStore.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

namespace relmap::test {

// Records what the list screen asks of the app, with the frame it asked in; answers on demand.
class FakeListServices : public ListScreenServices
{
public:
    // Keeps both actions, so a test can run them later, in either order and more than once.
    struct Question
    {
        QString text, yes, no;
        Action onYes, onNo;
        long long frame;
    };
    // Writes into the services' adCalls, so the log outlives the ads object, which its caller
    // owns; the services must in turn outlive that object.
    struct Ads : ListAds
    {
        explicit Ads(FakeListServices &s) : services(s) {}
        void SetAppId() override { services.adCalls << QStringLiteral("SetAppId"); }
        void RequestInterstitial() override { services.adCalls << QStringLiteral("RequestInterstitial"); }
        void ShowInterstitial() override { services.adCalls << QStringLiteral("ShowInterstitial"); }
        FakeListServices &services;
    };

    QDateTime Now() const override { return now; }
    // The clock stands still until a test assigns a new time, so dates do not depend on how long a
    // test runs.
    QDateTime now = QDateTime::currentDateTimeUtc();

    bool IsSplashFinished() const override
    {
        splashPollFrames.push_back(frame());
        // The counter is read, then lowered: a start value of 2 gives false, false, true, so the
        // third poll is the first to pass. It goes on below zero and the splash stays finished.
        return splashPolls-- <= 0;
    }
    void ShowQuestion(const QString &text, const QString &yes, const QString &no, Action onYes,
                      Action onNo) override
    {
        questions.push_back({text, yes, no, std::move(onYes), std::move(onNo), frame()});
    }
    void ShowNotice(const QString &text, const QString &, Action onButton) override
    {
        notices << text;
        noticeActions.push_back(std::move(onButton));
    }
    void ShowChoice(const QString &text, const QString &first, const QString &second, const QString &,
                    Action onFirst, Action onSecond, Action) override
    {
        // Recorded as a question, so answer(true) takes the first choice and answer(false) the
        // second; the third label and action are dropped.
        questions.push_back({text, first, second, std::move(onFirst), std::move(onSecond), frame()});
    }
    std::unique_ptr<ListAds> CreateAds() override
    {
        adsCreatedFrame = frame();
        ++adsCreated;
        return std::make_unique<Ads>(*this);
    }
    void CheckBackendDependencies(std::function<void(BackendStatus)> answer) override
    {
        backendFrame = frame();
        // Only stores the callback; no status arrives until a test calls backendAnswer.
        backendAnswer = std::move(answer);
    }
    bool OpenUrl(const QString &address) override
    {
        opened << address;
        return true;
    }

    static long long frame() { return Engine::current()->clock().frameCount; }

    mutable int splashPolls = 0; // polls that still see the splash screen
    mutable std::vector<long long> splashPollFrames;
    std::vector<Question> questions;
    QStringList notices;
    std::vector<Action> noticeActions;
    QStringList adCalls;
    QStringList opened;
    std::optional<long long> adsCreatedFrame;
    int adsCreated = 0;
    std::optional<long long> backendFrame;
    std::function<void(BackendStatus)> backendAnswer;
};

class FakeAccount : public AccountService
{
public:
    std::optional<AccountUser> currentUser() const override { return user; }
    std::optional<AccountUser> user;
};

inline DiagramPtr MakeEntry(const QString &name, Category category = Category::Private,
                            const QString &detail = {}, const QString &link = {})
{
    auto d = std::make_shared<Diagram>();
    d->Name = name;
    d->Category = category;
    d->Detail = detail;
    d->Link = link;
    return d;
}

// The list screen as the app builds it, on an engine stepped by hand, over a fresh store.
class ListFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        store = PrefsStore::Open(dir.filePath(QStringLiteral("prefs.sqlite")));
        ASSERT_TRUE(store);
        // The instance is a plain pointer: the fixture owns the store, and TearDown() clears the
        // pointer before the store is destroyed.
        PrefsStore::SetInstance(store.get());
        Analytics::SetLogFile(QString());
        Analytics::ClearRecorded();
        ListCommon::Reset();
        ListGameController::ResetForTests();
        OverrideSystemLanguage(SystemLanguage::English);
        services = std::make_shared<FakeListServices>();
        // services is read when the scene is built, not here, so a test may put in new services
        // and have them used from the next openList() on.
        engine.RegisterScene(QStringLiteral("List"), [this] { BuildListScene(engine, services); });
        // These scenes build nothing; they note their name in loads, which shows what the screen
        // asked to open.
        for (const char *other : {"Diagram", "Gallery"})
            engine.RegisterScene(QString::fromLatin1(other),
                                 [this, other] { loads << QString::fromLatin1(other); });
    }
    void TearDown() override
    {
        ListCommon::Reset();
        ListGameController::ResetForTests();
        PrefsStore::SetInstance(nullptr);
        ClearSystemLanguageOverride();
    }

    // Stores the entries as the app would have.
    void storeEntries(const DiagramList &entries)
    {
        ASSERT_TRUE(SaveDiagramHelper::SaveDiagram(entries, QString()));
        // Empties the in-memory list, so that the next start has to read the store.
        ListCommon::Reset();
    }
    // Ids in the store, read afresh as a new app run would.
    QStringList storedNames()
    {
        // Reads into a local list and leaves the screen's own list as it is; the result holds
        // names, in load order.
        DiagramList read;
        SaveDiagramHelper::LoadDiagram(read);
        QStringList names;
        for (const DiagramPtr &d : read)
            names << d->Name;
        return names;
    }

    void openList()
    {
        engine.LoadScene(QStringLiteral("List"));
        engine.Step();
    }
    void steps(int n)
    {
        for (int i = 0; i < n; ++i)
            engine.Step();
    }
    // Steps until the start sequence has logged "list_view" (at most a few seconds of frames).
    void runStart()
    {
        // Waits for one more event than there was, so it also works for a second start. The cap is
        // 600 frames, 10 s at 60 Hz, after which the check fails and the test does not hang.
        const int before = countEvents(QStringLiteral("list_view"));
        for (int i = 0; i < 600 && countEvents(QStringLiteral("list_view")) == before; ++i)
            engine.Step();
        ASSERT_GT(countEvents(QStringLiteral("list_view")), before);
    }
    static int countEvents(const QString &name)
    {
        int n = 0;
        for (const auto &e : Analytics::Recorded())
            n += e.name == name;
        return n;
    }
    static std::optional<Analytics::Event> lastEvent(const QString &name)
    {
        std::optional<Analytics::Event> found;
        for (const auto &e : Analytics::Recorded())
            if (e.name == name)
                found = e;
        return found;
    }

    ListGameController *controller() const { return ListGameController::Instance(); }
    DiagramListViewController *view() const { return controller()->listView(); }
    GameObject *find(const QString &path) const { return engine.FindByPath(path); }
    GameObject *row(int index) const { return view()->rowAt(index); }
    static QString textOf(GameObject *o) { return ListLook::TextOf(o); }
    static void click(GameObject *o)
    {
        ASSERT_TRUE(o);
        ASSERT_TRUE(o->GetComponent<Button>());
        o->GetComponent<Button>()->Click();
    }
    // Answers the latest question.
    void answer(bool yes)
    {
        ASSERT_FALSE(services->questions.empty());
        // A copy, because the action may ask a new question and so move the vector's elements
        // while it runs.
        const auto q = services->questions.back();
        if (yes && q.onYes)
            q.onYes();
        if (!yes && q.onNo)
            q.onNo();
    }

    Engine engine;
    // Members are destroyed in reverse order, so the store is closed before its directory is
    // removed, and the engine goes last.
    QTemporaryDir dir;
    std::unique_ptr<PrefsStore> store;
    std::shared_ptr<FakeListServices> services;
    QStringList loads;
};

} // namespace relmap::test
