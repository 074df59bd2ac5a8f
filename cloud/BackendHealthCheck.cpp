/*
 * Asks a back end's health address whether it is up and turns the reply into one of three states.
 * Check builds the address with HealthUrl, sends a GET through CloudHttp and has StatusOf judge
 * the reply: none at all means Unreachable, an unexpected one Unavailable.
 */
#include "cloud/BackendHealthCheck.h"

#include "cloud/CloudHttp.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>

namespace relmap {

QUrl BackendHealthCheck::HealthUrl(const QUrl &root)
{
    QUrl url = root;
    QString path = url.path();
    // All trailing slashes go, so /api// and /api both become /api/health.
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + QStringLiteral("/health"));
    url.setQuery(QString());
    return url;
}

BackendStatus BackendHealthCheck::StatusOf(int httpStatus, const QByteArray &body)
{
    if (httpStatus == 0)
        return BackendStatus::Unreachable;
    if (httpStatus != 200)
        return BackendStatus::Unavailable;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    // A body that is not a JSON object gives an empty status and so counts as Unavailable.
    return doc.object().value(QLatin1String("status")).toString() == QLatin1String("ok")
               ? BackendStatus::Available
               : BackendStatus::Unavailable;
}

void BackendHealthCheck::Check(QNetworkAccessManager &network, const QUrl &root,
                               std::function<void(BackendStatus)> answer, int timeoutMs)
{
    const QUrl url = HealthUrl(root);
    // Answered within the call itself, before anything is sent.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        if (answer)
            answer(BackendStatus::Unreachable);
        return;
    }
    CloudHttp::SendWith(network, "GET", url, {}, {}, timeoutMs, kMaxBody, [answer = std::move(answer)](const HttpReply &reply) {
        if (!answer)
            return;
        if (reply.failure == HttpFailure::TooLarge)
            return answer(BackendStatus::Unavailable); // something answers, but not the back end
        answer(StatusOf(reply.answered() ? reply.status : 0, reply.body));
    });
}

} // namespace relmap
