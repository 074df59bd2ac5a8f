#pragma once

#include "TestBackend.h"
#include "cloud/AuthClient.h"
#include "cloud/CloudHttp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <deque>
#include <functional>
#include <gtest/gtest.h>

namespace relmap::test {

using backend::test::TestBackend;

// Runs the event loop until cond holds or the time is up; whether it held.
inline bool waitUntil(const std::function<bool()> &cond, int ms = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!cond()) {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

inline AuthEndpoints endpointsOf(const TestBackend &backend)
{
    const QString root = QStringLiteral("http://127.0.0.1:%1").arg(backend.port());
    return {root + "/identitytoolkit.googleapis.com", root + "/securetoken.googleapis.com", "local-key"};
}

inline QString rootOf(const TestBackend &backend)
{
    return QStringLiteral("http://127.0.0.1:%1").arg(backend.port());
}

// Calls an operation that answers through a callback and waits for the answer.
template <class Result, class Call> Result await(Call call)
{
    std::optional<Result> got;
    call([&got](const Result &r) { got = r; });
    EXPECT_TRUE(waitUntil([&] { return got.has_value(); })) << "no answer";
    return got.value_or(Result{});
}

// Answers requests from a script instead of the network and keeps what was sent.
class FakeHttp : public CloudHttp
{
public:
    struct Sent
    {
        QByteArray method;
        QUrl url;
        QByteArray body;
    };
    // Picks the reply for a request; the default answers 200 "null".
    std::function<HttpReply(const Sent &)> answerer = [](const Sent &) { return HttpReply{200, "null"}; };
    std::vector<Sent> sent;

    void Send(const QByteArray &method, const QUrl &url, const QByteArray &body, const QByteArray &,
              Answer answer) override
    {
        sent.push_back({method, url, body});
        // Answers come later, as the network's do.
        HttpReply reply = answerer(sent.back());
        QMetaObject::invokeMethod(qApp, [answer, reply] { answer(reply); }, Qt::QueuedConnection);
    }
};

} // namespace relmap::test
