#pragma once

#include <QString>

#include <functional>

namespace relmap {

// The app's file dialogs, open or save, answered later: by the desktop's dialog that the app plugs in,
// or, headless, by the automation verbs `pick FILE` and `pick-cancel`. One dialog is open at a time;
// asking for another while one waits cancels the first.
class FileDialog
{
public:
    enum class Mode { Open, Save };
    struct Request
    {
        Mode mode = Mode::Open;
        QString title;
        QString suggestedPath; // folder, or folder and name for a save
        QString filters;       // "PNG picture (*.png);;PDF document (*.pdf)"
    };
    // The chosen file, or an empty text when the dialog was cancelled.
    using Done = std::function<void(const QString &path)>;
    using Shower = std::function<void(const Request &request, Done done)>;

    static void Show(const Request &request, Done done);
    // Whether a dialog waits for an answer, and the request it was opened with.
    static bool IsWaiting();
    static Request Waiting();
    // Answers the waiting dialog; false when none waits.
    static bool Answer(const QString &path);
    static bool Cancel();

    // The desktop's dialog; none (the default) leaves requests waiting for Answer or Cancel.
    static void SetShower(Shower shower);
};

} // namespace relmap
