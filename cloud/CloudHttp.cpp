/*
 * Sends one HTTP request through Qt's network access and turns its end into a single HttpReply.
 * Send adds the client's own manager and limits and passes on to SendWith, where a timer and a
 * size check may abort the reply. Both note their reason in a shared State first, and the finished
 * handler turns that state, the status and Qt's error into a body or a failure.
 */
#include "cloud/CloudHttp.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <memory>

namespace relmap {

// Without a manager the client makes one and deletes it in the destructor; a manager passed in
// stays the caller's and must outlive the client.
CloudHttp::CloudHttp(QNetworkAccessManager *network)
    : m_network(network ? network : new QNetworkAccessManager), m_ownsNetwork(!network)
{
}

CloudHttp::~CloudHttp()
{
    if (m_ownsNetwork)
        delete m_network;
}

CloudHttp &CloudHttp::Shared()
{
    // Lives for the run: answers may arrive while screens change.
    static CloudHttp *client = new CloudHttp;
    return *client;
}

void CloudHttp::Send(const QByteArray &method, const QUrl &url, const QByteArray &body,
                     const QByteArray &contentType, Answer answer)
{
    SendWith(*m_network, method, url, body, contentType, m_timeoutMs, m_maxBody, std::move(answer));
}

void CloudHttp::SendWith(QNetworkAccessManager &network, const QByteArray &method, const QUrl &url,
                         const QByteArray &body, const QByteArray &contentType, int timeoutMs, qint64 maxBody,
                         Answer answer)
{
    QNetworkRequest request(url);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    // A redirect is not followed: a 3xx comes back as its own status, for which ok() is false, and
    // the query with its token goes to no second address.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = network.sendCustomRequest(request, method, body);

    // Shared by the three handlers below, so it lives until the reply drops its connections.
    struct State
    {
        Answer answer;
        HttpFailure failure = HttpFailure::None;
        bool done = false;
    };
    auto state = std::make_shared<State>();
    state->answer = std::move(answer);

    // A stalled answer is cut off by the timer: a transfer timeout alone does not cover a slow trickle.
    auto *timer = new QTimer(reply);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, reply, [reply, state] {
        // The reason is set before abort(), because abort() emits finished at once and that
        // handler reads it.
        state->failure = HttpFailure::Timeout;
        reply->abort();
    });
    timer->start(timeoutMs);

    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, state, maxBody](qint64 got, qint64 total) {
        // Either the bytes so far or the announced length can end the request, so a large answer
        // with a known length stops early. A body of exactly maxBody bytes still passes.
        if (got > maxBody || total > maxBody) {
            state->failure = HttpFailure::TooLarge;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, state] {
        if (state->done)
            return;
        state->done = true;
        HttpReply result;
        result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // A failure noted here wins over Qt's error, which after abort() would be a cancellation
        // even for an answer that was too large.
        if (state->failure != HttpFailure::None) {
            result.failure = state->failure;
        } else if (result.status == 0 || (reply->error() > QNetworkReply::NoError &&
                                          reply->error() < QNetworkReply::ContentAccessDenied)) {
            // No status, or one followed by a connection or proxy error: the body, if any, is cut.
            switch (reply->error()) {
            case QNetworkReply::ConnectionRefusedError:
            case QNetworkReply::HostNotFoundError:
            case QNetworkReply::NetworkSessionFailedError:
            case QNetworkReply::TemporaryNetworkFailureError:
            case QNetworkReply::UnknownNetworkError:
                result.failure = HttpFailure::Offline;
                break;
            case QNetworkReply::TimeoutError:
            case QNetworkReply::OperationCanceledError:
                result.failure = HttpFailure::Timeout;
                break;
            default:
                result.failure = HttpFailure::Network;
                break;
            }
        } else if (result.status >= 200 && result.status < 300 && reply->error() != QNetworkReply::NoError) {
            // A success whose body could not be taken whole: above all one that unpacks to far more
            // than was sent, which the network layer stops.
            result.failure = reply->error() == QNetworkReply::UnknownContentError ? HttpFailure::TooLarge
                                                                                  : HttpFailure::Network;
        } else {
            // An HTTP error status lands here too. For a 404 Qt reports ContentNotFoundError,
            // which is above the connection and proxy range, so the body is read and failure stays
            // None.
            result.body = reply->readAll();
        }
        // The reply is still emitting its signal, so it is deleted later; its child timer goes
        // with it.
        reply->deleteLater();
        if (state->answer)
            state->answer(result);
    });
}

} // namespace relmap
