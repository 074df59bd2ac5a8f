/*
 * Keeps at most one file request waiting and passes its answer to the callback given with it. Show
 * hands a request to the plugged-in shower when there is one, and otherwise stores it until Answer
 * or Cancel ends it through finish, where an empty path means cancelled.
 */
#include "platform/FileDialog.h"

#include <optional>

namespace relmap {

namespace {

struct Pending
{
    FileDialog::Request request;
    FileDialog::Done done;
};

std::optional<Pending> g_pending;
FileDialog::Shower g_shower;

bool finish(const QString &path)
{
    if (!g_pending)
        return false;
    // Taken first: the answer may open the next dialog.
    FileDialog::Done done = std::move(g_pending->done);
    g_pending.reset();
    if (done)
        done(path);
    return true;
}

} // namespace

void FileDialog::Show(const Request &request, Done done)
{
    // Ends a waiting request first, so its callback hears of the cancel instead of being dropped.
    finish(QString());
    if (g_shower) {
        g_shower(request, std::move(done));
        return;
    }
    g_pending = Pending{request, std::move(done)};
}

bool FileDialog::IsWaiting()
{
    return g_pending.has_value();
}

FileDialog::Request FileDialog::Waiting()
{
    return g_pending ? g_pending->request : Request();
}

bool FileDialog::Answer(const QString &path)
{
    // An empty path would read as a cancel, so it is refused and the request goes on waiting.
    return !path.isEmpty() && finish(path);
}

bool FileDialog::Cancel()
{
    return finish(QString());
}

void FileDialog::SetShower(Shower shower)
{
    g_shower = std::move(shower);
}

} // namespace relmap
