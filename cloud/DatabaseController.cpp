/*
 * Reads and writes diagrams as JSON in the cloud database, keeping each diagram's text and its
 * summary in separate nodes, under the user or in the global tree. Requests go through send, which
 * adds the token and retries once after a 401; writes and deletions go through patch, which counts
 * only an echoed write as done. Page answers and pictures are decoded on worker threads and handed
 * back to the main thread. A shared alive flag drops results once the controller is gone. Paging
 * rests on a cursor, SummaryPage, that the caller passes back for the next page.
 */
#include "cloud/DatabaseController.h"

#include "cloud/AuthClient.h"
#include "model/DiagramText.h"
#include "core/SystemLanguage.h"
#include "core/Texture2D.h"
#include "model/Enumerations.h"
#include "pictures/PictureImport.h"
#include "storage/SaveDiagramHelper.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDateTime>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QUrl>

#include <algorithm>
#include <thread>

namespace relmap {

Q_LOGGING_CATEGORY(lcDatabase, "relmap.cloud.database")

namespace {
const QString kPleaseLogin = QStringLiteral("MessagePleaseLogin");
const QString kBadAnswer = QStringLiteral("MessageCloudBadAnswer");
const QString kUnconfirmed = QStringLiteral("MessageCloudUnconfirmed");

QString userPath(const QString &uid)
{
    return QStringLiteral("users/") + uid;
}

// The database's order of values of different kinds: none, false, true, numbers, strings, objects.
int kindRank(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return 0;
    case QJsonValue::Bool:
        return v.toBool() ? 2 : 1;
    case QJsonValue::Double:
        return 3;
    case QJsonValue::String:
        return 4;
    default:
        return 5;
    }
}

// Values of one kind other than numbers and strings compare as equal, and the caller then orders
// them by key. Booleans need no case here, since false and true already differ in rank.
bool valueLess(const QJsonValue &a, const QJsonValue &b)
{
    const int ra = kindRank(a), rb = kindRank(b);
    if (ra != rb)
        return ra < rb;
    if (ra == 3)
        return a.toDouble() < b.toDouble();
    if (ra == 4)
        return a.toString() < b.toString();
    return false;
}

// Keys as the database orders them: integer-like keys first by value, then the rest as text.
bool keyLess(const QString &a, const QString &b)
{
    // By value, \"9\" comes before \"10\", which plain text order would reverse, and both come
    // before \"a1\".
    bool ia = false, ib = false;
    const qlonglong na = a.toLongLong(&ia), nb = b.toLongLong(&ib);
    if (ia && ib)
        return na < nb;
    if (ia != ib)
        return ia;
    return a < b;
}

// A missing or non-string value reads as empty text.
QString orderText(const QJsonValue &v)
{
    return v.isString() ? v.toString() : QString();
}

// A summary's picture as its row shows it: decoded once, off the main thread, and kept at most
// kRowPictureSize on its longer side, so a long gallery holds small pictures rather than every
// summary's large one (the viewer reads the large one when it opens).
bool rowPicture(const QString &base64, DiagramPicture *picture, QString *why)
{
    *picture = nullptr;
    // No picture is not an error: the row is kept and its picture stays null.
    if (base64.isEmpty())
        return true;
    TexturePtr small = DatabaseController::SummaryPicture(base64, DatabaseController::kRowPictureSize, why);
    if (!small)
        return false;
    *picture = DiagramPicture::FromPngBase64(small->PngBase64());
    return true;
}

// Cuts a text member of a summary to its length; a hostile gallery's megabyte name costs nothing more.
void capText(QJsonObject &record, const char *member, int length)
{
    const QLatin1String key(member);
    const QJsonValue value = record.value(key);
    if (value.isString() && value.toString().size() > length)
        record.insert(key, value.toString().left(length));
}

// All that the worker needs to read a page, held by value so that the thread does not touch the
// controller.
struct PageQuery
{
    QString orderBy;
    // The bound this page starts from: the last value of the page before, or the caller's first
    // bound.
    QString from;
    // Ids already met at that bound; the query returns them again and they are dropped.
    QStringList seen;
    // The number of rows asked for, repeated ones included.
    int limit = 0;
    QString now;
    SystemLanguage language = SystemLanguage::Unknown;
    bool newestFirst = false;
};

// The rows of a query answer, in the database's order; runs on a worker thread.
std::pair<CloudError, SummaryPage> convertPage(const QByteArray &bytes, const PageQuery &q)
{
    SummaryPage page;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    // An empty collection answers null.
    if (!doc.isObject() && bytes.trimmed() != "null")
        return {{kBadAnswer}, page};
    // QJsonObject keeps its members sorted by name, so the order of the query is lost in parsing
    // and has to be made again.
    auto rows = DatabaseController::Ordered(doc.object(), q.orderBy);
    if (q.newestFirst)
        std::reverse(rows.begin(), rows.end());
    // Counted before repeated and unreadable rows are dropped. With a limit of 23, 23 rows mean
    // that more may follow and 22 mean the end.
    page.atEnd = rows.size() < q.limit;
    for (const auto &[key, child] : rows) {
        // The cursor moves for every row, even one that is skipped below; otherwise a page full of
        // unreadable summaries would be asked for again and again. Rows of values T1, T2, T2 with
        // keys a, b, c leave lastValue T2 and the ids b and c.
        const QString value = orderText(child.value(q.orderBy));
        if (value == page.lastValue && !page.idsAtLastValue.isEmpty()) {
            page.idsAtLastValue << key;
        } else {
            page.lastValue = value;
            page.idsAtLastValue = {key};
        }
        // Only a row at the bound can be a repeat. A known id that now has another value has been
        // rewritten since, and is shown again.
        if (value == q.from && q.seen.contains(key))
            continue;
        QString why;
        QJsonObject record = child;
        const QString base64 = record.value(QLatin1String("ImageBase64")).toString();
        // The picture is taken out before the record is turned back into text for the reader, and
        // is decoded on its own at row size.
        record.remove(QStringLiteral("ImageBase64"));
        capText(record, "Name", DatabaseController::kMaxNameLength);
        capText(record, "Detail", DatabaseController::kMaxDetailLength);
        capText(record, "Link", DatabaseController::kMaxLinkLength);
        auto diagram = SaveDiagramHelper::MakeDiagramFromJson(
            QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)), q.now, q.language, &why);
        DiagramPicture picture;
        if (diagram && !rowPicture(base64, &picture, &why))
            diagram.reset();
        // A bad picture drops the whole summary. The id must equal the key because later reads and
        // deletions build their paths from the id.
        if (!diagram || diagram->ID != key) {
            ++page.skipped;
            // Counts the summaries left out since the last good one, while skipped counts those of
            // the whole page.
            ++page.skippedAtEnd;
            qCWarning(lcDatabase).noquote() << "A summary was left out:"
                                            << (diagram ? QStringLiteral("its id is not its key") : why);
            continue;
        }
        diagram->Image = picture;
        // The record reader stamps the time of reading; a summary keeps the time it was written.
        diagram->UpdateAt = orderText(child.value(QLatin1String("UpdateAt")));
        page.skippedAtEnd = 0;
        page.diagrams.push_back(std::make_shared<Diagram>(std::move(*diagram)));
    }
    // If the page ends on the value it started from, earlier ids at that value stay in the cursor
    // even when they did not come back this time. With a and b seen and only b and c returned, the
    // cursor holds b, c and a.
    if (page.lastValue == q.from && !rows.isEmpty())
        for (const QString &id : q.seen)
            if (!page.idsAtLastValue.contains(id))
                page.idsAtLastValue << id;
    return {{}, page};
}
} // namespace

// Gives the message name for a request that did not succeed. The transport failure is looked at
// first, because a status may have come before the connection broke or the limit was passed.
QString CloudMessageFor(HttpFailure failure, int status)
{
    switch (failure) {
    case HttpFailure::Offline:
    case HttpFailure::Network:
        return QStringLiteral("MessageCloudOffline");
    case HttpFailure::Timeout:
        return QStringLiteral("MessageCloudTimeout");
    case HttpFailure::TooLarge:
        return QStringLiteral("MessageCloudTooLarge");
    case HttpFailure::None:
        break;
    }
    if (status == 401 || status == 403)
        return QStringLiteral("MessageCloudDenied");
    // The account's storage is full: only the user can make room, so say so.
    if (status == 507)
        return QStringLiteral("MessageCloudQuotaFull");
    return QStringLiteral("MessageCloudFailed");
}

DatabaseController::DatabaseController(CloudHttp &http, QString databaseBaseUrl, std::shared_ptr<AuthClient> auth,
                                       Notice notice)
    : m_http(http), m_base(std::move(databaseBaseUrl)), m_auth(std::move(auth)), m_notice(std::move(notice)),
      m_alive(std::make_shared<bool>(true))
{
    // send puts its own slash between base and path, so all trailing ones are taken off here.
    while (m_base.endsWith(QLatin1Char('/')))
        m_base.chop(1);
}

// Answers on their way hold only a weak pointer to the flag. Clearing it as well stops a callback
// that has locked the pointer at this moment.
DatabaseController::~DatabaseController()
{
    *m_alive = false;
}

// Callers use this as their first step: when it is false the notice has been given, they return
// false, and their done is not called.
bool DatabaseController::signedIn()
{
    if (m_auth && m_auth->isSignedIn())
        return true;
    if (m_notice)
        m_notice(kPleaseLogin);
    return false;
}

// The database wants string values in a query as JSON, quotes included. UserId becomes \"UserId\"
// and then %22UserId%22; going through a JSON array also escapes quotes and backslashes within the
// text.
QString DatabaseController::QueryValue(const QString &text)
{
    const QByteArray json = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    // ["..."] -> "..."
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromUtf8(json.mid(1, json.size() - 2))));
}

void DatabaseController::send(const QByteArray &method, const QString &path, const QString &query,
                              const QByteArray &body, bool withToken,
                              std::function<void(const CloudError &, const QByteArray &)> answer)
{
    std::weak_ptr<bool> alive = m_alive;
    // Every outcome of the request passes through here, so an answer that comes after the
    // controller is gone is dropped in one place.
    auto deliver = [alive, answer](const CloudError &error, const QByteArray &bytes) {
        if (auto a = alive.lock(); a && *a)
            answer(error, bytes);
    };
    auto go = [this, method, path, query, body, deliver](const QString &token, std::function<void(const HttpReply &)> then) {
        // An empty path gives the base followed by /.json, the database's root, which the global
        // writes patch.
        QString target = m_base + QLatin1Char('/') + path + QStringLiteral(".json");
        QStringList parts;
        if (!token.isEmpty())
            parts << QStringLiteral("auth=") + QString::fromLatin1(QUrl::toPercentEncoding(token));
        if (!query.isEmpty())
            parts << query;
        if (!parts.isEmpty())
            target += QLatin1Char('?') + parts.join(QLatin1Char('&'));
        // The token and the query values are percent-encoded by now, so the address is parsed
        // strictly instead of being repaired by guesswork.
        m_http.Send(method, QUrl(target, QUrl::StrictMode), body, body.isEmpty() ? QByteArray() : "application/json",
                    std::move(then));
    };
    auto finish = [deliver](const HttpReply &reply) {
        if (reply.ok())
            return deliver({}, reply.body);
        deliver({CloudMessageFor(reply.failure, reply.status)}, {});
    };
    if (!withToken)
        return go({}, finish);
    if (!m_auth)
        return deliver({kPleaseLogin}, {});
    // Held weakly, so that a request under way does not keep the accounts client alive.
    std::weak_ptr<AuthClient> weakAuth = m_auth;
    m_auth->WithIdToken([go, finish, deliver, weakAuth](const AuthOutcome &outcome, const QString &token) {
        // Cancelled carries the transport failure that stopped the token's refresh, so an offline
        // user reads about the connection and is not told to sign in.
        if (!outcome.ok())
            return deliver({outcome.kind == AuthOutcome::Kind::Cancelled ? CloudMessageFor(outcome.transport, 0)
                                                                          : kPleaseLogin},
                           {});
        go(token, [go, finish, deliver, weakAuth](const HttpReply &reply) {
            auto auth = weakAuth.lock();
            if (reply.status != 401 || !auth)
                return finish(reply);
            // A token that looked valid was refused (revoked elsewhere): refresh once and try again.
            auth->RefreshNow([go, finish, deliver](const AuthOutcome &again, const QString &fresh) {
                if (!again.ok())
                    return deliver({kPleaseLogin}, {});
                // The second try ends in finish, not in the handler above, so another 401 is
                // reported as denied and cannot start a loop.
                go(fresh, finish);
            });
        });
    });
}

// The same record with an empty diagram text, so that lists can be read without loading the
// diagrams themselves. The picture stays in it.
QJsonObject DatabaseController::SummaryOf(const Diagram &diagram)
{
    Diagram summary = diagram;
    summary.DiagramJson = QString();
    return QJsonDocument::fromJson(SaveDiagramHelper::MakeJsonFromDiagram(summary).toUtf8()).object();
}

// Keys with a slash are paths below the patched node, so text and summary change in one request
// and their siblings stay untouched. The caller patches users/<uid> with this.
QJsonObject DatabaseController::UserWriteBody(const QString &userName, const QString &id,
                                              const QJsonObject &diagramJson, const QJsonObject &summary)
{
    return {{QStringLiteral("_user_name"), userName},
            {QStringLiteral("diagram_jsons/") + id, diagramJson},
            {QStringLiteral("diagram_summaries/") + id, summary}};
}

// These paths start at the root, so the body must be patched with an empty path.
QJsonObject DatabaseController::GlobalWriteBody(const QString &id, const QJsonObject &diagramJson,
                                                const QJsonObject &summary)
{
    return {{QStringLiteral("global_diagram_jsons/") + id, diagramJson},
            {QStringLiteral("global_diagram_summaries/") + id, summary}};
}

void DatabaseController::patch(const QString &path, const QJsonObject &body, Done done)
{
    // Without print=silent the database answers with the members written, the only proof it took them.
    send("PATCH", path, QString(), QJsonDocument(body).toJson(QJsonDocument::Compact), true,
         [body, done = std::move(done)](const CloudError &error, const QByteArray &answer) {
             // A failed request is passed on as it is; only one that succeeded has an echo to
             // compare.
             if (error)
                 return done(error);
             if (!Echoes(body, answer)) {
                 qCWarning(lcDatabase) << "A write was answered without the database's echo; not counted as done";
                 return done({kUnconfirmed});
             }
             done({});
         });
}

namespace {
// A value as the database keeps it: null members and empty objects or lists are dropped.
QJsonValue stored(const QJsonValue &value)
{
    // Works from the inside out, so an object whose members all vanish vanishes too:
    // {\"a\":{\"b\":null}} becomes null.
    if (value.isObject()) {
        QJsonObject kept;
        const QJsonObject o = value.toObject();
        for (auto it = o.begin(); it != o.end(); ++it)
            if (const QJsonValue v = stored(it.value()); !v.isNull())
                kept.insert(it.key(), v);
        return kept.isEmpty() ? QJsonValue() : QJsonValue(kept);
    }
    if (value.isArray()) {
        // Null items keep their places, since dropping one would shift those after it. [null,1]
        // stays as it is, while [null,{}] has nothing left and becomes null.
        QJsonArray kept;
        for (const QJsonValue &item : value.toArray())
            kept.append(stored(item));
        bool empty = true;
        for (const QJsonValue &item : std::as_const(kept))
            empty = empty && item.isNull();
        return empty ? QJsonValue() : QJsonValue(kept);
    }
    return value.isUndefined() ? QJsonValue() : value;
}
} // namespace

// Tells whether the answer holds each member sent, with the value the database would keep. Sent
// {\"p\":{\"a\":1,\"b\":null}} matches an echo of {\"p\":{\"a\":1}}. Additional members in the
// echo do not matter, but a missing one makes the write unconfirmed.
bool DatabaseController::Echoes(const QJsonObject &sent, const QByteArray &answer)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject echo = doc.object();
    for (auto it = sent.begin(); it != sent.end(); ++it) {
        const auto found = echo.constFind(it.key());
        if (found == echo.constEnd())
            return false;
        // A deletion was sent as null and must come back as a plain null. Other values are
        // compared after both sides are reduced by stored.
        if (it.value().isNull() ? !found.value().isNull() : stored(found.value()) != stored(it.value()))
            return false;
    }
    return true;
}

// Shared by both kinds of write. The return value only tells whether a user is signed in; a
// diagram that cannot be read also returns true, with its error given through done before the
// return.
bool DatabaseController::writeDiagram(Root root, const Diagram &diagram, WriteDone done)
{
    if (!signedIn())
        return false;
    // A copy, so that done names the account the diagram was written under even if another user
    // has signed in by the time of the answer.
    const AccountUser user = *m_auth->currentUser();
    // The diagram text goes as a tree, so it must be a JSON object the diagram reader takes.
    MyDiagram check;
    QString error;
    const QJsonDocument text = QJsonDocument::fromJson(diagram.DiagramJson.toUtf8());
    if (!text.isObject() || !DiagramText::Read(diagram.DiagramJson, &check, &error)) {
        qCWarning(lcDatabase).noquote() << "Not uploaded, the diagram text cannot be read:" << error;
        done({QStringLiteral("MessageCloudBadDiagram")}, {});
        return true;
    }
    // The summary carries the signed-in user as owner, whatever the diagram said before.
    // DeleteEverythingOfUser finds publications by this UserId.
    Diagram written = diagram;
    written.UserId = user.userId;
    written.UserName = user.displayName;
    const QJsonObject summary = SummaryOf(written);
    auto told = [user, done = std::move(done)](const CloudError &e) { done(e, e ? AccountUser{} : user); };
    // A user's write is patched below the user's own node and sets the name there too; a global
    // one is patched at the root.
    if (root == Root::User)
        patch(userPath(user.userId), UserWriteBody(user.displayName, diagram.ID, text.object(), summary), told);
    else
        patch(QString(), GlobalWriteBody(diagram.ID, text.object(), summary), told);
    return true;
}

bool DatabaseController::WriteUserDiagram(const Diagram &diagram, WriteDone done)
{
    return writeDiagram(Root::User, diagram, std::move(done));
}

bool DatabaseController::WriteGlobalDiagram(const Diagram &diagram, WriteDone done)
{
    return writeDiagram(Root::Global, diagram, std::move(done));
}

// Null in a patch removes a node. Text and summary go in one request, so the list does not keep an
// entry whose diagram is gone.
bool DatabaseController::DeleteUserDiagram(const QString &diagramID, Done done)
{
    if (!signedIn())
        return false;
    patch(userPath(m_auth->currentUser()->userId),
          {{QStringLiteral("diagram_jsons/") + diagramID, QJsonValue::Null},
           {QStringLiteral("diagram_summaries/") + diagramID, QJsonValue::Null}},
          std::move(done));
    return true;
}

// As for a user's diagram, but with the paths of the global tree and a patch at the root.
bool DatabaseController::DeleteGlobalDiagram(const QString &diagramID, Done done)
{
    if (!signedIn())
        return false;
    patch(QString(),
          {{QStringLiteral("global_diagram_jsons/") + diagramID, QJsonValue::Null},
           {QStringLiteral("global_diagram_summaries/") + diagramID, QJsonValue::Null}},
          std::move(done));
    return true;
}

// Takes two steps: a query for the ids of the user's publications, then one patch that removes
// them together with the user's node. If the query fails, nothing is deleted.
bool DatabaseController::DeleteEverythingOfUser(Done done)
{
    if (!signedIn())
        return false;
    const QString uid = m_auth->currentUser()->userId;
    // The user's publications are found by the summaries' owner; the rules let anyone read them.
    QString query = QStringLiteral("orderBy=%1&equalTo=%2").arg(QueryValue(QStringLiteral("UserId")), QueryValue(uid));
    // Using this in the handler relies on send, which does not call it once the controller is
    // gone.
    send("GET", QStringLiteral("global_diagram_summaries"), query, {}, false,
         [this, uid, done = std::move(done)](const CloudError &error, const QByteArray &bytes) {
             if (error)
                 return done(error);
             const QJsonDocument doc = QJsonDocument::fromJson(bytes);
             if (!doc.isObject() && !doc.isNull() && bytes.trimmed() != "null")
                 return done({kBadAnswer});
             // One body for it all: with three publications it has seven members, the user's node
             // and two paths for each id. With none, just the user's node is removed.
             QJsonObject body{{userPath(uid), QJsonValue::Null}};
             const QJsonObject found = doc.object();
             for (auto it = found.begin(); it != found.end(); ++it) {
                 body.insert(QStringLiteral("global_diagram_jsons/") + it.key(), QJsonValue::Null);
                 body.insert(QStringLiteral("global_diagram_summaries/") + it.key(), QJsonValue::Null);
             }
             patch(QString(), body, done);
         });
    return true;
}

// Puts the children in ascending order of the member orderBy, with equal values ordered by key. A
// child that is not an object is taken as an empty one, so it has no value to order by and comes
// first.
QList<QPair<QString, QJsonObject>> DatabaseController::Ordered(const QJsonObject &children, const QString &orderBy)
{
    QList<QPair<QString, QJsonObject>> rows;
    for (auto it = children.begin(); it != children.end(); ++it)
        rows.append({it.key(), it.value().toObject()});
    std::stable_sort(rows.begin(), rows.end(), [&orderBy](const auto &a, const auto &b) {
        const QJsonValue va = a.second.value(orderBy), vb = b.second.value(orderBy);
        if (valueLess(va, vb))
            return true;
        if (valueLess(vb, va))
            return false;
        return keyLess(a.first, b.first);
    });
    return rows;
}

void DatabaseController::readPage(const QString &path, const QString &orderBy, const QString &lower,
                                  const QString &upper, const SummaryPage *after, int pageSize, bool withToken,
                                  PageDone done)
{
    // Newest first, each page ends where the page before stopped and takes the last rows up to there.
    const bool newest = m_newestFirst;
    // A later page starts at the last value met, not after it, because further rows may share that
    // value. With 20 to a page and ids a and b seen at T, 22 rows are asked for from T, and
    // dropping a and b leaves up to 20 new ones.
    const QString from = after ? after->lastValue : newest ? upper : lower;
    const QStringList seen = after ? after->idsAtLastValue : QStringList();
    // The rows of the last value that came before come again at that bound; ask for that many more.
    const int limit = pageSize + int(seen.size());
    QString query = QStringLiteral("orderBy=%1").arg(QueryValue(orderBy));
    // The moving bound is the lower one in ascending order and the upper one when newest come
    // first; the other bound stays fixed from page to page.
    const QString &startAt = newest ? lower : from, &endAt = newest ? from : upper;
    // An empty bound is left out, which leaves the query open on that side.
    if (!startAt.isEmpty())
        query += QStringLiteral("&startAt=") + QueryValue(startAt);
    if (!endAt.isEmpty())
        query += QStringLiteral("&endAt=") + QueryValue(endAt);
    query += (newest ? QStringLiteral("&limitToLast=%1") : QStringLiteral("&limitToFirst=%1")).arg(limit);

    // Time and language are taken here, so the worker gets them as plain values and the whole page
    // shares one time.
    PageQuery q{orderBy, from, seen, limit, SaveDiagramHelper::TimeStamp(QDateTime::currentDateTime()),
                CurrentSystemLanguage(), newest};
    // send checks the flag when the answer arrives, but the controller may go while the worker
    // runs, so it is checked again before done is called.
    std::weak_ptr<bool> alive = m_alive;
    send("GET", path, query, {}, withToken, [q, alive, done = std::move(done)](const CloudError &error, const QByteArray &bytes) {
        if (error)
            return done(error, SummaryPage{});
        // Reading a page's records and pictures takes a while; the frames go on meanwhile.
        std::thread([q, alive, done, bytes] {
            auto result = std::make_shared<std::pair<CloudError, SummaryPage>>(convertPage(bytes, q));
            // Queued to the application object's thread, so the flag is checked and done is called
            // there and not on the worker.
            QMetaObject::invokeMethod(qApp, [alive, done, result] {
                if (auto a = alive.lock(); a && *a)
                    done(result->first, result->second);
            });
        }).detach();
    });
}

// Orders by the time of writing, with no bounds, so paging runs through all of the user's
// summaries.
bool DatabaseController::ReadUserDiagramSummaries(const SummaryPage *after, PageDone done, int pageSize)
{
    if (!signedIn())
        return false;
    readPage(userPath(m_auth->currentUser()->userId) + QStringLiteral("/diagram_summaries"),
             QStringLiteral("UpdateAt"), QString(), QString(), after, pageSize, true, std::move(done));
    return true;
}

void DatabaseController::ReadGlobalDiagramSummaries(int category, const QString &firstKey, const SummaryPage *after,
                                                    PageDone done, int pageSize)
{
    const QString path = QStringLiteral("global_diagram_summaries");
    // -1 stands for all categories, ordered by time. firstKey is where the list begins: the lower
    // bound in ascending order, the upper one when newest come first.
    if (category == -1) {
        readPage(path, QStringLiteral("UpdateAt"), m_newestFirst ? QString() : firstKey,
                 m_newestFirst ? firstKey : QString(), after, pageSize, false, std::move(done));
        return;
    }
    // "OrderCategory" begins with the category's name as written.
    const QString prefix = CategoryName(relmap::Category(category)) + QLatin1Char(',');
    // U+F8FF sorts after ordinary letters and digits, so the range from prefix to last holds the
    // keys that begin with the prefix. The comma in the prefix keeps out a category whose name
    // merely starts with this one's.
    const QString last = prefix + QChar(0xF8FF);
    readPage(path, QStringLiteral("OrderCategory"), m_newestFirst || firstKey.isEmpty() ? prefix : firstKey,
             m_newestFirst && !firstKey.isEmpty() ? firstKey : last, after, pageSize, false, std::move(done));
}

void DatabaseController::readText(const QString &path, bool withToken, TextDone done)
{
    send("GET", path, QString(), {}, withToken, [done = std::move(done)](const CloudError &error, const QByteArray &bytes) {
        if (error)
            return done(error, {});
        const QJsonDocument doc = QJsonDocument::fromJson(bytes);
        // A node that is not there answers null: a failed read, never a diagram.
        if (bytes.trimmed() == "null")
            return done({QStringLiteral("MessageCloudNotFound")}, {});
        if (!doc.isObject())
            return done({kBadAnswer}, {});
        // The text is written anew from the parsed tree, so its spacing and member order may
        // differ from what was uploaded.
        const QString text = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
        MyDiagram check;
        QString why;
        // The same reader that checks a diagram before upload checks it here, so done gets text
        // that the reader accepts or an error.
        if (!DiagramText::Read(text, &check, &why)) {
            qCWarning(lcDatabase).noquote() << "A downloaded diagram text cannot be read:" << why;
            return done({kBadAnswer}, {});
        }
        done({}, text);
    });
}

// Fetches only the picture member of one summary, at the size for viewing. done is called only
// with a picture: when no one is signed in, the request fails or the picture cannot be read,
// nothing is told.
void DatabaseController::ReadSummaryPicture(bool global, const QString &diagramId,
                                            std::function<void(TexturePtr)> done)
{
    if (!global && !(m_auth && m_auth->isSignedIn()))
        return;
    const QString path = global ? QStringLiteral("global_diagram_summaries/") + diagramId
                                : userPath(m_auth->currentUser()->userId) + QStringLiteral("/diagram_summaries/") + diagramId;
    std::weak_ptr<bool> alive = m_alive;
    send("GET", path + QStringLiteral("/ImageBase64"), QString(), {}, !global,
         [alive, done = std::move(done)](const CloudError &error, const QByteArray &bytes) {
             if (error)
                 return;
             // Decoding a large picture takes a good part of a second; the frames go on meanwhile.
             std::thread([alive, done, bytes] {
                 // The answer is a bare JSON string, and QJsonDocument holds an object or array,
                 // so it is wrapped in brackets first. A null answer gives [null], whose text is
                 // empty, and ends without a picture.
                 const QJsonDocument doc = QJsonDocument::fromJson("[" + bytes + "]");
                 const QString text = doc.array().first().toString();
                 QString why;
                 TexturePtr picture = text.isEmpty() ? nullptr : SummaryPicture(text, PictureImport::kPickedMaxSide, &why);
                 if (!picture)
                     return;
                 // The picture is made on the worker, but done runs on the application's thread
                 // and only while the controller lives.
                 QMetaObject::invokeMethod(qApp, [alive, done, picture] {
                     if (auto a = alive.lock(); a && *a)
                         done(picture);
                 });
             }).detach();
         });
}

// Turns a summary's Base64 text into a picture, passing side on as the size limit. It runs on
// worker threads and uses no member of a controller. On failure it returns null and puts the
// reason in why.
TexturePtr DatabaseController::SummaryPicture(const QString &base64, int side, QString *why)
{
    auto bytes = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!bytes) {
        *why = QStringLiteral("The picture text is not valid Base64.");
        return nullptr;
    }
    QBuffer buffer(&*bytes);
    buffer.open(QIODevice::ReadOnly);
    // The size comes from the image's header, before any pixels are decoded, so a small file that
    // declares huge dimensions is refused before it takes memory. If the header gives no size, the
    // decision is left to ReadBytes.
    const QSize declared = QImageReader(&buffer).size();
    if (declared.isValid() && std::max(declared.width(), declared.height()) > kMaxSummaryPictureSide) {
        *why = QStringLiteral("The picture is larger than a summary's (%1 x %2 pixels).")
                   .arg(declared.width())
                   .arg(declared.height());
        return nullptr;
    }
    PictureImport::Result read = PictureImport::ReadBytes(*bytes, side);
    if (!read.picture)
        *why = read.error;
    return read.picture;
}

// Needs a signed-in user, for both the path and the token; false means that no request was sent.
bool DatabaseController::ReadUserDiagramJson(const QString &diagramId, TextDone done)
{
    if (!signedIn())
        return false;
    readText(userPath(m_auth->currentUser()->userId) + QStringLiteral("/diagram_jsons/") + diagramId, true,
             std::move(done));
    return true;
}

// Sent without a token, so it works for a user who is not signed in.
void DatabaseController::ReadGlobalDiagramJson(const QString &diagramId, TextDone done)
{
    readText(QStringLiteral("global_diagram_jsons/") + diagramId, false, std::move(done));
}

} // namespace relmap
