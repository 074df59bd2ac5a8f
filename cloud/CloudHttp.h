#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;

namespace relmap {

// Why a request brought no usable answer.
enum class HttpFailure {
    None,     // an answer came (any status)
    Offline,  // no connection could be made
    Timeout,  // no answer within the time limit
    TooLarge, // the answer was larger than a client may take
    Network,  // the connection broke off
};

struct HttpReply
{
    int status = 0;
    QByteArray body;
    HttpFailure failure = HttpFailure::None;

    bool answered() const { return failure == HttpFailure::None; }
    bool ok() const { return answered() && status >= 200 && status < 300; }
};

// The cloud services' one HTTP client. Every request ends with exactly one answer, on the thread
// that sent it: a reply, or a failure after the time limit. Addresses carry credentials (the
// database takes its ID token in the query), so nothing here writes an address or a body to a log.
class CloudHttp
{
public:
    static constexpr int kDefaultTimeoutMs = 20000;
    // Large enough for a page of summaries with their pictures or a diagram with its photos.
    static constexpr qint64 kDefaultMaxBody = 64LL * 1024 * 1024;

    using Answer = std::function<void(const HttpReply &)>;

    explicit CloudHttp(QNetworkAccessManager *network = nullptr);
    virtual ~CloudHttp();
    CloudHttp(const CloudHttp &) = delete;
    CloudHttp &operator=(const CloudHttp &) = delete;

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    void setMaxBody(qint64 bytes) { m_maxBody = bytes; }

    virtual void Send(const QByteArray &method, const QUrl &url, const QByteArray &body,
              const QByteArray &contentType, Answer answer);
    // The same on any network access, with its own limits: the deadline counts from the start and
    // is not pushed back by bytes that keep coming.
    static void SendWith(QNetworkAccessManager &network, const QByteArray &method, const QUrl &url,
                         const QByteArray &body, const QByteArray &contentType, int timeoutMs, qint64 maxBody,
                         Answer answer);
    void Get(const QUrl &url, Answer answer) { Send("GET", url, {}, {}, std::move(answer)); }

    // The run's client.
    static CloudHttp &Shared();

private:
    QNetworkAccessManager *m_network;
    bool m_ownsNetwork = false;
    int m_timeoutMs = kDefaultTimeoutMs;
    qint64 m_maxBody = kDefaultMaxBody;
};

} // namespace relmap
