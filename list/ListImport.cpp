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

#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <atomic>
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

// One import under way: the worker reads and lays out the file, the panel follows it frame by
// frame, and the end is taken on the main thread, where the list and the store live. A cancelled
// worker is waited for frame by frame too, so the screen never stalls on it.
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
            std::lock_guard lock(m_mutex);
            m_result = std::move(imported);
            m_failure = failure;
            m_refusal = refusal;
            m_done.store(true, std::memory_order_release);
        });
    }

    void Update() override
    {
        const bool done = m_done.load(std::memory_order_acquire);
        if (m_bar && !m_cancel.load()) {
            const double part = done ? 1.0 : m_progress.load(std::memory_order_relaxed);
            m_bar->SetSize({std::max(kTrackSize.height(), kTrackSize.width() * part), kTrackSize.height()});
            Resized(m_bar);
        }
        if (!done || !m_worker.joinable())
            return;
        m_worker.join();
        const bool cancelled = m_cancel.load();
        Stop(true);
        if (m_panel)
            m_panel->Destroy();
        gameObject()->Destroy();
        if (!cancelled)
            Finish();
    }

    void Cancel()
    {
        m_cancel.store(true);
        if (m_panel)
            m_panel->Destroy();
        m_panel = m_bar = nullptr;
    }

    void OnApplicationQuit() override { Stop(false); }
    void OnDestroy() override { Stop(false); }

    std::optional<QJsonValue> dumpValue() const override
    {
        return QJsonValue(m_done.load() ? 1.0 : m_progress.load());
    }

private:
    GameObject *m_panel = nullptr, *m_bar = nullptr;
    std::thread m_worker;
    std::atomic<double> m_progress{0};
    std::atomic<bool> m_cancel{false}, m_done{false};
    std::mutex m_mutex;
    std::optional<ImportedDiagram> m_result;
    DiagramImport::Failure m_failure = DiagramImport::Failure::Unreadable;
    gedcom::StoreRefusal m_refusal;
    QString m_fileName;
    bool m_open = false; // the new diagram goes to the editor, not back to the list

    // Leaving the screen or quitting: the worker is told to stop and waited for; nothing is saved.
    // The screen going away takes its button with it.
    void Stop(bool enableButton)
    {
        if (m_worker.joinable()) {
            m_cancel.store(true);
            m_worker.join();
        }
        if (current == this) {
            current = nullptr;
            if (enableButton)
                SetImportButtonEnabled(true);
        }
    }

    void Finish()
    {
        ListGameController *controller = ListGameController::Instance();
        if (!controller)
            return;
        ListScreenServices &services = controller->services();
        const QString ok = QStringLiteral("OK");
        std::optional<ImportedDiagram> imported;
        {
            std::lock_guard lock(m_mutex);
            imported = std::move(m_result);
        }
        if (!imported && m_failure == DiagramImport::Failure::TooLargeToStore) {
            const QLocale locale;
            services.ShowNotice(text("ErrorImportTooManyPersons")
                                    .arg(m_fileName, locale.toString(m_refusal.persons),
                                         locale.toString(m_refusal.fitting)),
                                ok);
            return;
        }
        if (!imported) {
            services.ShowNotice(ListImport::FailureText(m_failure, m_fileName), ok);
            return;
        }
        const QStringList skipped = imported->skipped;
        const auto id = DiagramImport::AddToList(std::move(imported->entry));
        if (!id) {
            services.ShowNotice(text("ErrorSaveDiagram"), ok);
            return;
        }
        const std::function<void()> reload = [open = m_open, id = *id] {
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
