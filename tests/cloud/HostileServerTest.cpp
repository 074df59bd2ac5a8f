/*
 * Sends real requests from the cloud client to a loopback server that answers each with one chosen
 * kind of broken reply, and checks what the callers are told. The fixture signs in through one
 * good answer, then each test goes through the forms, sets the server to one, fires its requests
 * and waits for their callbacks. The server lives on the test's own thread, so it answers only
 * while the test lets the event loop run. The limits set on the client in SetUp, 1500 ms and 1
 * MiB, decide which forms end as a timeout and which as too large.
 */
#include "CloudTestSupport.h"
#include "cloud/BackendHealthCheck.h"
#include "cloud/DatabaseController.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace relmap::test {

namespace {

// The wrong answers a server, a proxy or a hotel's login page can give, sent byte for byte on a real
// socket so the client's own transport sees them.
enum class Form { Html, Garbage, Null, Truncated, ErrorForm500, Plain500, Hang, Reset, Huge, Trickle, Bomb };

// Indexes by the enum's number, so the names must stand in the order Form declares them:
// Form::Reset is 7 and must find "reset" at index 7. A form added without its name would read past
// the array.
const char *nameOf(Form form)
{
    static const char *names[] = {"HTML 200", "garbage", "null", "truncated", "500 with the error form",
                                  "500 without it", "hang", "reset", "huge body", "endless trickle",
                                  "a small body that unpacks to a huge one"};
    return names[int(form)];
}

// The tests loop over this list, not over the enum, so a new form is tried only once it is added
// here as well.
const Form kForms[] = {Form::Html,         Form::Garbage,  Form::Null, Form::Truncated, Form::ErrorForm500,
                       Form::Plain500,     Form::Hang,     Form::Reset, Form::Huge,     Form::Trickle,
                       Form::Bomb};

// Reads just enough HTTP to know when a request is complete. Method and path are ignored: the two
// public switches alone choose the answer, and they are read when the request completes, so a test
// sets them before it sends.
class HostileServer
{
public:
    Form form = Form::Html;
    // Requests answered with a good sign-in instead, to have a session to work with.
    bool signInKindly = false;
    int requests = 0;

    HostileServer()
    {
        // No port is given, so the system picks a free one and root() reads it back; test runs
        // side by side do not collide.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the queue is drained.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { read(socket); });
            }
        });
    }
    QString root() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    // Collects bytes until one whole request is there, since TCP may deliver it in pieces. With
    // the blank line found at offset 100 and a Content-Length of 20, it waits for 100 + 4 + 20 =
    // 124 bytes. Without that header the request is complete at its blank line.
    void read(QTcpSocket *socket)
    {
        QByteArray &got = m_buffers[socket];
        got += socket->readAll();
        const qsizetype head = got.indexOf("\r\n\r\n");
        if (head < 0)
            return;
        qsizetype length = 0;
        // Splitting at the line feed leaves a carriage return on each line, which trimmed() drops.
        // 15 is the length of "content-length:".
        for (const QByteArray &line : got.left(head).split('\n'))
            if (line.toLower().startsWith("content-length:"))
                length = line.mid(15).trimmed().toLongLong();
        if (got.size() < head + 4 + length)
            return;
        // Emptied before answering, so that the next request on a connection kept open starts
        // afresh.
        got.clear();
        ++requests;
        answer(socket);
    }
    // A declared length of 0 or more replaces the true one in the header, which lets a form
    // promise more than it sends; -1 keeps header and body in agreement.
    static void send(QTcpSocket *socket, const QByteArray &status, const QByteArray &body, qsizetype declared = -1)
    {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: application/json\r\nContent-Length: " +
                      QByteArray::number(declared < 0 ? body.size() : declared) + "\r\n\r\n" + body);
    }
    void answer(QTcpSocket *socket)
    {
        // Comes before the form, so the good answer wins whichever form is set.
        if (signInKindly) {
            send(socket, "200 OK",
                 R"({"kind":"identitytoolkit#VerifyPasswordResponse","localId":"u1","email":"a@x","idToken":"T","refreshToken":"R","expiresIn":"3600"})");
            return;
        }
        switch (form) {
        case Form::Html:
            return send(socket, "200 OK", "<html><body>Welcome to the hotel network. Please sign in.</body></html>");
        case Form::Garbage:
            return send(socket, "200 OK", "\x01\x02garbage{]");
        case Form::Null:
            return send(socket, "200 OK", "null");
        case Form::Truncated:
            // Promises 4000 bytes, sends a few dozen and closes. The client sees the connection
            // end inside the body, which the database test expects to be told as being offline.
            send(socket, "200 OK", R"({"diagram_jsons/d1":{"Persons":[)", 4000);
            socket->flush();
            return socket->disconnectFromHost();
        case Form::ErrorForm500:
            return send(socket, "500 Internal Server Error", R"({"error":{"code":500,"message":"INTERNAL_ERROR"}})");
        case Form::Plain500:
            return send(socket, "500 Internal Server Error", "Internal Server Error");
        // The connection stays open and silent, so only the client's own time limit can end the
        // request.
        case Form::Hang:
            return;
        case Form::Reset:
            return socket->abort();
        case Form::Huge:
            // Announces 1 GiB but sends 2 MiB, already twice the client's cap. The rest never
            // comes, so a client that waited for it would report a timeout instead of a body too
            // large.
            send(socket, "200 OK", QByteArray(2 * 1024 * 1024, ' '), qsizetype(1) << 30);
            return;
        case Form::Bomb: {
            // 16 MB of spaces packed into a few kilobytes (a zlib stream: qCompress without its length).
            static const QByteArray packed = qCompress(QByteArray(16 * 1024 * 1024, ' '), 9).mid(4);
            // The packed size is far below the 1 MiB cap, so neither the header nor the bytes on
            // the wire give it away. Only counting the unpacked bytes does.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: deflate\r\n"
                          "Content-Length: " + QByteArray::number(packed.size()) + "\r\n\r\n" + packed);
            return;
        }
        case Form::Trickle: {
            // A chunk every 50 ms without end: each would restart a transfer timeout.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n{\r\n");
            // The timer is the socket's child and cannot outlive it. At 50 ms a chunk, about 30
            // arrive within the client's 1500 ms, so the limit has to cover the request as a
            // whole.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] { socket->write("1\r\n \r\n"); });
            timer->start(50);
            return;
        }
        }
    }

    QTcpServer m_server;
    // Kept per socket, because requests sent at the same time arrive on several connections and
    // their pieces may interleave.
    std::map<QTcpSocket *, QByteArray> m_buffers;
};

// Returns a value, so it can only use EXPECT: if the file does not open, the test is marked failed
// but goes on with an empty text.
Diagram fixture()
{
    QFile file(QStringLiteral(RELMAP_TEST_DATA "/diagram.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    Diagram d;
    d.ID = "d1";
    d.Name = "Family";
    d.DiagramJson = QString::fromUtf8(file.readAll());
    return d;
}

class HostileServerTest : public ::testing::Test
{
protected:
    // Members are destroyed in reverse order: the auth client goes before the transport it was
    // built on, and the server goes last.
    HostileServer server;
    CloudHttp http;
    std::shared_ptr<AuthClient> auth;

    void SetUp() override
    {
        // Short enough to wait out a hang in every row, long enough for a loaded machine.
        http.setTimeoutMs(1500);
        // Lies between the small good answers and the 2 MiB and 16 MiB bodies of the oversized
        // forms.
        http.setMaxBody(1024 * 1024);
        const QString root = server.root();
        auth = std::make_shared<AuthClient>(http, AuthEndpoints{root, root, "k"}, nullptr);
        // Switched on for this one sign-in only. Left on, it would hide every form the tests set.
        server.signInKindly = true;
        ASSERT_TRUE(await<AuthOutcome>([&](auto d) { auth->SignIn("a@x", "pw", d); }).ok());
        server.signInKindly = false;
    }
};

// Every database request, whatever the wrong answer: one answer, its message, and nothing taken as
// done. A write is done only when the database echoed it, so no wrong form passes for success.
TEST_F(HostileServerTest, DatabaseRequestsTellEveryWrongAnswer)
{
    DatabaseController db(http, server.root(), auth, {});
    const Diagram original = fixture();
    Diagram d = original;
    using Call = std::function<void(std::function<void(const CloudError &)>)>;
    // Each entry drops what its callback gets besides the error, so that all six calls fit one
    // signature and one loop. The write flag selects the stricter expectation, and deletes count
    // as writes.
    const struct
    {
        const char *name;
        Call call;
        bool write;
    } requests[] = {
        {"backup", [&](auto done) { db.WriteUserDiagram(d, [done](auto e, auto) { done(e); }); }, true},
        {"publication", [&](auto done) { db.WriteGlobalDiagram(d, [done](auto e, auto) { done(e); }); }, true},
        {"backup deleted", [&](auto done) { db.DeleteUserDiagram("d1", done); }, true},
        {"publication deleted", [&](auto done) { db.DeleteGlobalDiagram("d1", done); }, true},
        {"summaries", [&](auto done) { db.ReadGlobalDiagramSummaries(-1, {}, nullptr, [done](auto e, auto) { done(e); }); }, false},
        {"diagram text", [&](auto done) { db.ReadGlobalDiagramJson("d1", [done](auto e, auto) { done(e); }); }, false},
    };
    // An empty key means success, which only the summaries get, and only for null. The same null
    // leaves a write unconfirmed and makes a diagram text not found.
    const auto expected = [](Form form, bool write, const char *request) -> QString {
        switch (form) {
        case Form::Html:
        case Form::Garbage:
            return write ? "MessageCloudUnconfirmed" : "MessageCloudBadAnswer";
        case Form::Null:
            // An empty gallery answers null; a missing diagram too.
            if (QByteArray(request) == "summaries")
                return {};
            return write ? "MessageCloudUnconfirmed" : "MessageCloudNotFound";
        case Form::Truncated:
        case Form::Reset:
            return "MessageCloudOffline";
        case Form::ErrorForm500:
        case Form::Plain500:
            return "MessageCloudFailed";
        case Form::Hang:
        case Form::Trickle:
            return "MessageCloudTimeout";
        case Form::Huge:
        case Form::Bomb:
            return "MessageCloudTooLarge";
        }
        return {};
    };
    for (Form form : kForms) {
        server.form = form;
        // All at once, as the screens may send them.
        std::vector<int> answers(std::size(requests));
        // Answers are counted as well as kept, because a second callback would merely overwrite
        // the first error and go unnoticed.
        std::vector<CloudError> got(std::size(requests));
        for (size_t i = 0; i < std::size(requests); ++i)
            requests[i].call([&answers, &got, i](const CloudError &e) {
                ++answers[i];
                got[i] = e;
            });
        ASSERT_TRUE(waitUntil([&] { return std::ranges::all_of(answers, [](int n) { return n > 0; }); }, 10000))
            << nameOf(form);
        // The condition never holds, so this just runs the event loop for 50 ms, time for a wrong
        // second answer to arrive before the counts are checked.
        waitUntil([] { return false; }, 50);
        for (size_t i = 0; i < std::size(requests); ++i) {
            EXPECT_EQ(answers[i], 1) << requests[i].name << " / " << nameOf(form);
            EXPECT_EQ(got[i].messageKey.toStdString(), expected(form, requests[i].write, requests[i].name).toStdString())
                << requests[i].name << " / " << nameOf(form);
        }
    }
    // The diagram handed over names no writer: nothing was confirmed.
    EXPECT_EQ(d.UserId, original.UserId);
    EXPECT_EQ(d.UserName, original.UserName);
    EXPECT_EQ(d.DiagramJson, original.DiagramJson);
}

// Every accounts request, whatever the wrong answer: never done, and a server error is the service's
// failure, never a refusal of what the user typed.
TEST_F(HostileServerTest, AccountRequestsNeverTakeAWrongAnswerForSuccess)
{
    // A client of its own, without a session, so that the sign-up does not touch the one the other
    // requests depend on.
    AuthClient newcomer(http, auth->endpoints(), nullptr);
    using Call = std::function<void(AuthClient::Done)>;
    const struct
    {
        const char *name;
        Call call;
    } requests[] = {
        {"sign-up", [&](auto d) { newcomer.SignUp("b@x", "secret12", d); }},
        {"reset mail", [&](auto d) { auth->SendPasswordResetEmail("a@x", d); }},
        {"name", [&](auto d) { auth->UpdateDisplayName("Ann", d); }},
        {"password", [&](auto d) { auth->UpdatePassword("secret34", d); }},
        {"account deleted", [&](auto d) { auth->DeleteAccount(d); }},
        {"sign-in again", [&](auto d) { auth->Reauthenticate("a@x", "pw", d); }},
    };
    for (Form form : kForms) {
        server.form = form;
        // An empty optional means not answered yet, which no outcome could be mistaken for.
        std::vector<std::optional<AuthOutcome>> got(std::size(requests));
        for (size_t i = 0; i < std::size(requests); ++i)
            requests[i].call([&got, i](const AuthOutcome &o) { got[i] = o; });
        ASSERT_TRUE(waitUntil([&] { return std::ranges::all_of(got, [](const auto &o) { return o.has_value(); }); }, 10000))
            << nameOf(form);
        // Just the two 500 forms count as the service's failure; the other nine, a login page with
        // status 200 among them, must end as Cancelled.
        const bool serverError = form == Form::ErrorForm500 || form == Form::Plain500;
        for (size_t i = 0; i < std::size(requests); ++i)
            EXPECT_EQ(got[i]->kind, serverError ? AuthOutcome::Kind::Failed : AuthOutcome::Kind::Cancelled)
                << requests[i].name << " / " << nameOf(form);
    }
    EXPECT_TRUE(auth->isSignedIn()) << "no wrong answer ends the session";
}

// The start-up check ends by its deadline and its cap, however the answer comes.
TEST_F(HostileServerTest, HealthCheckEndsByItsDeadlineWithWhatAnAnswerIsWorth)
{
    // A plain network manager, not the fixture's client: the 1500 ms and 1 MiB set in SetUp do not
    // apply, so the check has to bring its own limits.
    QNetworkAccessManager network;
    for (Form form : kForms) {
        server.form = form;
        std::optional<BackendStatus> got;
        QElapsedTimer clock;
        clock.start();
        BackendHealthCheck::Check(network, QUrl(server.root()), [&got](BackendStatus s) { got = s; }, 600);
        // Waits longer than the 3000 ms allowed below, so an answer after 4 s is reported as late,
        // not as missing. The gap between the 600 ms deadline and 3000 ms is room for a slow
        // machine.
        ASSERT_TRUE(waitUntil([&] { return got.has_value(); }, 5000)) << nameOf(form);
        EXPECT_LT(clock.elapsed(), 3000) << nameOf(form);
        EXPECT_NE(*got, BackendStatus::Available) << nameOf(form);
    }
}

} // namespace
} // namespace relmap::test
