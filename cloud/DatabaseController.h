#pragma once

#include "cloud/AccountService.h"
#include "cloud/CloudHttp.h"
#include "core/Texture2D.h"
#include "model/Diagram.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace relmap {

class AuthClient;

// How a database request ended: empty when it went through, else the localisation key of the
// message that says why not.
struct CloudError
{
    QString messageKey;
    explicit operator bool() const { return !messageKey.isEmpty(); }
};

// One page of summaries in "UpdateAt" order (or "OrderCategory" order for a category).
struct SummaryPage
{
    DiagramList diagrams;
    // Where the next page starts: the order value of the last row and the ids that carry it.
    QString lastValue;
    QStringList idsAtLastValue;
    bool atEnd = false;
    // Rows left out because they could not be read, and how many of them came after the last row
    // that could.
    int skipped = 0;
    int skippedAtEnd = 0;
};

// The app's client of the hosted realtime database: the signed-in user's backups under
// "users/{uid}" and the public gallery. Each diagram is kept twice, its diagram text as a JSON tree
// under a "jsons" node and its summary record under a "summaries" node; every write or delete of
// both (and of the user's name) is one multi-path PATCH, so no half entry is ever left.
//
// Every call answers exactly once, on the main thread, unless it returns false (not signed in:
// the sign-in notice was shown and nothing was sent). Answers that come after the controller is
// gone are dropped. A write or delete counts as done only when the database echoes what was sent:
// a login page, a proxy's guess or a cut answer with a success status is a failure.
class DatabaseController
{
public:
    using Done = std::function<void(const CloudError &)>;
    // A diagram written: who the database now names as its writer (empty on failure).
    using WriteDone = std::function<void(const CloudError &, const AccountUser &writer)>;
    using PageDone = std::function<void(const CloudError &, const SummaryPage &)>;
    using TextDone = std::function<void(const CloudError &, const QString &diagramJson)>;
    // Shows the sign-in notice ("MessagePleaseLogin").
    using Notice = std::function<void(const QString &messageKey)>;

    static constexpr int kPageSize = 20;
    // The longer side of a gallery row's picture: its box on the reference screen.
    static constexpr int kRowPictureSize = 176;
    // The editor writes summary pictures 1024 pixels on their longer side; anything far beyond is
    // not one of ours and is not decoded.
    static constexpr int kMaxSummaryPictureSide = 2048;
    // Texts of a summary are cut to these lengths when read; the row is kept.
    static constexpr int kMaxNameLength = 200;
    static constexpr int kMaxDetailLength = 10000;
    static constexpr int kMaxLinkLength = 2048;

    DatabaseController(CloudHttp &http, QString databaseBaseUrl, std::shared_ptr<AuthClient> auth,
                       Notice notice);
    ~DatabaseController();

    // The diagram itself is left alone: its "UserId" and "UserName" are the caller's to set from the
    // writer once the write is done.
    bool WriteUserDiagram(const Diagram &diagram, WriteDone done);
    bool WriteGlobalDiagram(const Diagram &diagram, WriteDone done);
    bool DeleteUserDiagram(const QString &diagramID, Done done);
    bool DeleteGlobalDiagram(const QString &diagramID, Done done);
    // Removes every backup and every publication of the signed-in user, in one write.
    bool DeleteEverythingOfUser(Done done);

    // Summary pages come newest first from now on (false: oldest first, the default); a listing read
    // page by page keeps one order throughout.
    void SetNewestFirst(bool newestFirst) { m_newestFirst = newestFirst; }
    bool newestFirst() const { return m_newestFirst; }
    // A page of the user's backups in the order set, starting after the page before (none: the first).
    bool ReadUserDiagramSummaries(const SummaryPage *after, PageDone done, int pageSize = kPageSize);
    // A page of the public gallery. category -1: by "UpdateAt"; else only that category, by
    // "OrderCategory" (its name, a comma and the time stamp). firstKey, when given and no page
    // before is, is the order value to start at.
    void ReadGlobalDiagramSummaries(int category, const QString &firstKey, const SummaryPage *after,
                                    PageDone done, int pageSize = kPageSize);
    bool ReadUserDiagramJson(const QString &diagramId, TextDone done);
    // The full picture of a summary (a row keeps a small one), for the viewer; answers only when it
    // came and decoded (off the main thread). global: a publication, else a backup of the signed-in user.
    void ReadSummaryPicture(bool global, const QString &diagramId, std::function<void(TexturePtr)> done);
    void ReadGlobalDiagramJson(const QString &diagramId, TextDone done);

    // The multi-path bodies, for the checks of what is sent.
    static QJsonObject UserWriteBody(const QString &userName, const QString &id, const QJsonObject &diagramJson,
                                     const QJsonObject &summary);
    static QJsonObject GlobalWriteBody(const QString &id, const QJsonObject &diagramJson, const QJsonObject &summary);
    // The summary record of a diagram (its diagram text left empty), stamped now.
    static QJsonObject SummaryOf(const Diagram &diagram);
    // Sorts the children of a query answer by their order member, then by key, as the database
    // orders them; a child that is not an object counts as unreadable.
    static QList<QPair<QString, QJsonObject>> Ordered(const QJsonObject &children, const QString &orderBy);
    // The query text: JSON-encoded values, percent-encoded.
    static QString QueryValue(const QString &text);
    // Whether a write's answer is the database's echo of the body sent: every member there, nulls as
    // nulls, values equal once the empty members the database drops are left aside.
    static bool Echoes(const QJsonObject &sent, const QByteArray &answer);
    // A summary picture as a gallery row shows it, at most `side` on its longer side; none and why
    // when it is not a picture the editor could have written.
    static TexturePtr SummaryPicture(const QString &base64, int side, QString *why);

private:
    enum class Root { User, Global };
    bool signedIn();
    void patch(const QString &path, const QJsonObject &body, Done done);
    // Rows with order values from lower to upper (an empty bound: none), in the order set.
    void readPage(const QString &path, const QString &orderBy, const QString &lower, const QString &upper,
                  const SummaryPage *after, int pageSize, bool withToken, PageDone done);
    void readText(const QString &path, bool withToken, TextDone done);
    // Sends with the user's fresh token (or none); a refused token is refreshed once and tried again.
    void send(const QByteArray &method, const QString &path, const QString &query, const QByteArray &body,
              bool withToken, std::function<void(const CloudError &, const QByteArray &)> answer);
    bool writeDiagram(Root root, const Diagram &diagram, WriteDone done);

    CloudHttp &m_http;
    QString m_base;
    std::shared_ptr<AuthClient> m_auth;
    Notice m_notice;
    std::shared_ptr<bool> m_alive;
    bool m_newestFirst = false;
};

// The message key for a request without a usable answer.
QString CloudMessageFor(HttpFailure failure, int status);

} // namespace relmap
