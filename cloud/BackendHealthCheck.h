#pragma once

#include "cloud/BackendStatus.h"

#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace relmap {

// Asks the configured back end whether it and what it depends on are up: GET <root>/health, which
// answers 200 with {"status":"ok"} when all is well. Any other answer, or none within the timeout,
// is a status other than Available. The whole answer must come within the timeout and stay small.
class BackendHealthCheck
{
public:
    static constexpr int kTimeoutMs = 5000;
    // {"status":"ok"} and a little more; a stream beyond this is not the back end.
    static constexpr qint64 kMaxBody = 64 * 1024;

    static QUrl HealthUrl(const QUrl &root);
    // The status an answer stands for.
    static BackendStatus StatusOf(int httpStatus, const QByteArray &body);
    // Answers on the main thread; network is kept for the request's life.
    static void Check(QNetworkAccessManager &network, const QUrl &root,
                      std::function<void(BackendStatus)> answer, int timeoutMs = kTimeoutMs);
};

} // namespace relmap
