#include "list/ListImport.h"

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Text.h"
#include "interchange/DiagramImport.h"
#include "list/ListGameController.h"
#include "list/ListLook.h"
#include "platform/FileDialog.h"
#include "platform/Localization.h"
#include "storage/ListCommon.h"
#include "storage/SaveDiagramHelper.h"

#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace relmap {

using namespace ListLook;

namespace {

constexpr QSizeF kPanelSize{1000, 250};
constexpr QSizeF kTrackSize{920, 28};

QString text(const char *key)
{
    return Localization::Text(QString::fromLatin1(key));
}

// Shown faded while an import runs: one at a time.
void SetImportButtonEnabled(bool enabled)
{
    GameObject *canvas = GameObject::FindWithTag(QStringLiteral("HeaderMenu"));
    GameObject *button = canvas ? canvas->Find(QStringLiteral("Header/ImportButton")) : nullptr;
    if (!button || !button->GetComponent<Button>())
        return;
    button->GetComponent<Button>()->SetInteractable(enabled);
    SetFill(button, QColor(255, 255, 255, enabled ? 40 : 12));
    if (auto *caption = button->GetComponent<Text>())
        caption->SetColor(Color::fromQColor(QColor(255, 255, 255, enabled ? 255 : 110)));
}

// One import under way: the worker reads and lays out the file, then, handed the id list to come
// by the main thread (where the list and the store live), makes the new entry's record and writes
// it through a connection of its own; the panel follows it frame by frame and the main thread only
// lists what was written. A cancelled worker is waited for frame by frame too, so the screen never
// stalls on it.
class ImportJob : public Component
{
public:
    static ImportJob *current;

    ~ImportJob() override { Stop(false); }

    void Begin(QString path, GameObject *panel, GameObject *bar, bool open)
    {
        current = this;
        m_open = open;
        m_panel = panel;
        m_bar = bar;
        SetImportButtonEnabled(false);
        m_fileName = QFileInfo(path).fileName();
        m_worker = std::thread([this, path = std::move(path), labels = gedcom::MemoLabels::Localized()] {
            Work(path, labels);
            m_finished.store(true, std::memory_order_release);
        });
    }

    void Update() override
    {
        const Stage stage = this->stage();
        if (m_bar && !m_cancel.load()) {
            const double part = stage != Stage::Reading ? 1.0 : m_progress.load(std::memory_order_relaxed);
            m_bar->SetSize({std::max(kTrackSize.height(), kTrackSize.width() * part), kTrackSize.height()});
            Resized(m_bar);
        }
        if (stage == Stage::Read && !m_handedOver && !m_cancel.load())
            HandOver();
        if (!m_finished.load(std::memory_order_acquire) || !m_worker.joinable())
            return;
        m_worker.join();
        Settle();
        const bool cancelled = m_cancel.load();
        Stop(true);
        if (m_panel)
            m_panel->Destroy();
        gameObject()->Destroy();
        // A cancel that came after the commit is too late: the entry is stored and is listed.
        if (!cancelled || this->stage() == Stage::Written)
            Finish();
    }

    void Cancel()
    {
        m_cancel.store(true);
        m_handed.notify_all();
        if (m_panel)
            m_panel->Destroy();
        m_panel = m_bar = nullptr;
    }

    void OnApplicationQuit() override { Stop(false); }
    void OnDestroy() override { Stop(false); }

    std::optional<QJsonValue> dumpValue() const override
    {
        return QJsonValue(stage() != Stage::Reading ? 1.0 : m_progress.load());
    }

private:
    enum class Stage { Reading, Read, Written, NotWritten };

    GameObject *m_panel = nullptr, *m_bar = nullptr;
    std::thread m_worker;
    std::atomic<double> m_progress{0};
    std::atomic<bool> m_cancel{false}, m_finished{false};
    mutable std::mutex m_mutex;
    std::condition_variable m_handed;
    // Guarded by m_mutex while the worker runs.
    Stage m_stage = Stage::Reading;
    bool m_handedOver = false;
    std::optional<SaveDiagramHelper::Apart> m_apart;
    std::optional<ImportedDiagram> m_result;
    DiagramImport::Failure m_failure = DiagramImport::Failure::Unreadable;
    gedcom::StoreRefusal m_refusal;
    QString m_writeError;
    QString m_fileName;
    bool m_settled = false, m_listed = false;
    bool m_open = false; // the new diagram goes to the editor, not back to the list

    Stage stage() const
    {
        std::lock_guard lock(m_mutex);
        return m_stage;
    }

    void Work(const QString &path, const gedcom::MemoLabels &labels)
    {
        QString error;
        DiagramImport::Failure failure = DiagramImport::Failure::Unreadable;
        gedcom::StoreRefusal refusal;
        auto imported = DiagramImport::ReadFile(
            path, labels, &error,
            [this](double done) {
                m_progress.store(done, std::memory_order_relaxed);
                return !m_cancel.load(std::memory_order_relaxed);
            },
            &failure, &refusal);
        std::unique_lock lock(m_mutex);
        m_result = std::move(imported);
        m_failure = failure;
        m_refusal = refusal;
        m_stage = Stage::Read;
        if (!m_result)
            return;
        m_handed.wait(lock, [this] { return m_handedOver || m_cancel.load(); });
        if (!m_apart || m_cancel.load())
            return;
        const SaveDiagramHelper::Apart apart = *m_apart;
        lock.unlock();
        // Until the stage changes, the entry is the worker's alone.
        QString writeError;
        const bool written = SaveDiagramHelper::WriteApart(
            apart, m_result->entry, [this] { return !m_cancel.load(); }, &writeError);
        lock.lock();
        m_writeError = written ? QString() : writeError;
        m_stage = written ? Stage::Written : Stage::NotWritten;
    }

    // The file read: the entry gets a free id and the worker the id list to write with it, or the
    // reason it cannot be stored.
    void HandOver()
    {
        std::lock_guard lock(m_mutex);
        m_handedOver = true;
        if (m_result) {
            if (!ListCommon::_Diagrams)
                ListCommon::_Diagrams.emplace();
            DiagramImport::TakeFreeId(m_result->entry);
            QString error;
            m_apart = SaveDiagramHelper::BeginApart(*ListCommon::_Diagrams, m_result->entry.ID, &error);
            if (!m_apart)
                m_stage = Stage::NotWritten;
        }
        m_handed.notify_all();
    }

    // Leaving the screen or quitting: the worker is told to stop and waited for; nothing is saved
    // unless its commit was already made, and then the entry is listed so that no later save drops
    // it. The screen going away takes its button with it.
    void Stop(bool enableButton)
    {
        if (m_worker.joinable()) {
            m_cancel.store(true);
            m_handed.notify_all();
            m_worker.join();
            Settle();
        }
        if (current == this) {
            current = nullptr;
            if (enableButton)
                SetImportButtonEnabled(true);
        }
    }

    // With the worker done: a committed entry is listed, and what a failed write said is logged.
    void Settle()
    {
        if (m_settled || !m_apart)
            return;
        m_settled = true;
        if (stage() != Stage::Written) {
            SaveDiagramHelper::AbandonApart(*m_apart, m_writeError);
            return;
        }
        if (!ListCommon::_Diagrams)
            ListCommon::_Diagrams.emplace();
        m_listed = SaveDiagramHelper::AdoptWritten(*ListCommon::_Diagrams,
                                                   std::make_shared<Diagram>(std::move(m_result->entry)));
    }

    void Finish()
    {
        ListGameController *controller = ListGameController::Instance();
        if (!controller)
            return;
        ListScreenServices &services = controller->services();
        const QString ok = QStringLiteral("OK");
        if (!m_result && m_failure == DiagramImport::Failure::TooLargeToStore) {
            const QLocale locale;
            services.ShowNotice(text("ErrorImportTooManyPersons")
                                    .arg(m_fileName, locale.toString(m_refusal.persons),
                                         locale.toString(m_refusal.fitting)),
                                ok);
            return;
        }
        if (!m_result) {
            services.ShowNotice(ListImport::FailureText(m_failure, m_fileName), ok);
            return;
        }
        const QStringList skipped = m_result->skipped;
        if (!m_listed) {
            services.ShowNotice(text("ErrorSaveDiagram"), ok);
            return;
        }
        const std::function<void()> reload = [open = m_open, id = m_apart->id] {
            if (auto *list = open ? ListGameController::Instance() : nullptr)
                list->ChangeDiagram(id, false);
            else
                Engine::current()->LoadScene(QStringLiteral("List"));
        };
        if (skipped.isEmpty()) {
            reload();
            return;
        }
        // What relmap-cli lists in full: the first few lines, each naming its place in the file.
        constexpr int kShown = 5;
        QString summary = text("ImportSkipped").arg(skipped.size());
        for (int i = 0; i < std::min<int>(kShown, int(skipped.size())); ++i)
            summary += QLatin1Char('\n') + skipped[i];
        if (skipped.size() > kShown)
            summary += QStringLiteral("\n…");
        services.ShowNotice(summary, ok, reload);
    }
};

ImportJob *ImportJob::current = nullptr;

} // namespace

bool ListImport::Accepts(const QString &path)
{
    return path.endsWith(QLatin1String(".ged"), Qt::CaseInsensitive) ||
           path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

bool ListImport::Running()
{
    return ImportJob::current != nullptr;
}

void ListImport::Open()
{
    if (!ListGameController::Instance() || ListGameController::_ignoreAction || Running())
        return;
    FileDialog::Request request;
    request.mode = FileDialog::Mode::Open;
    request.title = Localization::Text(QStringLiteral("ImportTitle"));
    request.suggestedPath = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.filters = Localization::Text(QStringLiteral("ImportFilters"));
    FileDialog::Show(request, [](const QString &path) {
        if (!path.isEmpty())
            Run(path);
    });
}

QString ListImport::FailureText(DiagramImport::Failure failure, const QString &fileName)
{
    // The reader's own words name lines and byte values; the user needs what the file is not.
    const char *key = "ErrorImportUnreadable";
    switch (failure) {
    case DiagramImport::Failure::Unreadable:
        key = "ErrorImportUnreadable";
        break;
    case DiagramImport::Failure::TooLarge:
        key = "ErrorImportTooLarge";
        break;
    case DiagramImport::Failure::NotAFamilyTree:
        key = "ErrorImportNotFamilyTree";
        break;
    case DiagramImport::Failure::BadFamilyTree:
        key = "ErrorImportBadFamilyTree";
        break;
    case DiagramImport::Failure::NotADiagram:
        key = "ErrorImportNotDiagram";
        break;
    case DiagramImport::Failure::TooLargeToStore:
        key = "ErrorImportTooLarge";
        break;
    }
    return Localization::Text(QString::fromLatin1(key)).arg(fileName);
}

bool ListImport::Run(const QString &path, bool open)
{
    GameObject *canvas = GameObject::FindWithTag(QStringLiteral("HeaderMenu"));
    if (!ListGameController::Instance() || ListGameController::_ignoreAction || Running() || !canvas)
        return false;
    BoxLook panel;
    panel.fill = kCard;
    panel.radius = 32;
    panel.shadow = 12;
    GameObject *box = Box(QStringLiteral("ImportProgress"), canvas, kPanelSize, {0.5, 0}, {0.5, 0}, {0, 48}, panel);
    SetText(Box(QStringLiteral("Title"), box, {kTrackSize.width(), 60}, {0.5, 1}, {0.5, 1}, {0, -28},
                Label(34, kInk, true, Qt::AlignLeft | Qt::AlignVCenter)),
            text("ImportProgress").arg(QFileInfo(path).fileName()));
    BoxLook track;
    track.fill = kPlaceholder;
    track.radius = kTrackSize.height() / 2;
    GameObject *trackBox = Box(QStringLiteral("Track"), box, kTrackSize, {0.5, 0.5}, {0.5, 0.5}, {0, 6}, track);
    BoxLook fill = track;
    fill.fill = kAccent;
    GameObject *bar = Box(QStringLiteral("Bar"), trackBox, {kTrackSize.height(), kTrackSize.height()}, {0, 0.5},
                          {0, 0.5}, {0, 0}, fill);
    BoxLook cancel = Label(32, kAccent, true);
    cancel.radius = 36;
    cancel.outline = kAccent;
    cancel.outlineWidth = 3;
    cancel.text = text("cancel");
    auto *job = GameObject::Create(QStringLiteral("ImportJob"), canvas)->AddComponent<ImportJob>();
    Box(QStringLiteral("CancelButton"), box, {240, 72}, {1, 0}, {1, 0}, {-40, 24}, cancel, [job] { job->Cancel(); });
    job->Begin(path, box, bar, open);
    return true;
}

} // namespace relmap
