#pragma once

#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace relmap {

// The settings of the build: back-end addresses, advertising ids and the app's web addresses. The
// built-in settings.json is always read; a settings file given at run time overlays its members.
class Settings
{
public:
    // The built-in settings, overlaid by overlayFile when it is not empty. A file that cannot be read,
    // is not a JSON object, names an unknown setting or gives one the wrong type returns none and sets
    // error to a message naming the file and the member.
    static std::optional<Settings> Load(const QString &overlayFile = QString(), QString *error = nullptr);
    // The same from texts, for tests and tools; source names the overlay in messages.
    static std::optional<Settings> FromJson(const QByteArray &builtIn, const QByteArray &overlay,
                                            const QString &source, QString *error = nullptr);

    // The settings of this run (class-wide); the built-in ones until set.
    static const Settings &Current();
    static void SetCurrent(const Settings &settings);

    // Points accounts, tokens and database at one local back end (its root address).
    void PointAtBackend(const QUrl &root);

    // Up to "/v1/accounts:<operation>".
    QString accountsBaseUrl() const { return text("accountsBaseUrl"); }
    // Up to "/v1/token".
    QString tokenBaseUrl() const { return text("tokenBaseUrl"); }
    // Up to "/<path>.json".
    QString databaseBaseUrl() const { return text("databaseBaseUrl"); }
    QString apiKey() const { return text("apiKey"); }
    QString projectId() const { return text("projectId"); }

    QString adAppId() const { return text("adAppId"); }
    bool adsTestMode() const { return m_values.value(QLatin1String("adsTestMode")).toBool(); }
    // The unit ids for the current ads mode.
    QString bannerUnitId() const;
    QString interstitialUnitId() const;

    QString storePageUrl() const { return text("storePageUrl"); }
    QString makerSiteUrl() const { return text("makerSiteUrl"); }
    QString helpUrl() const { return text("helpUrl"); }
    // Where a publication's web page lives: the page is this address followed by the id.
    QString publicPageBaseUrl() const { return text("publicPageBaseUrl"); }
    // The web page of the publication with this id. The id is someone's data: it is percent-encoded
    // into one path part.
    QString publicPageLink(const QString &id) const;
    // How recent a sign-in the accounts service asks for before it deletes an account (a back end
    // started with another --recent-sign-in-seconds says so here).
    int recentSignInSeconds() const { return std::max(0, m_values.value(QLatin1String("recentSignInSeconds")).toInt(300)); }

private:
    explicit Settings(const QJsonObject &values) : m_values(values) {}
    QString text(const char *member) const { return m_values.value(QLatin1String(member)).toString(); }
    QJsonObject m_values;
};

} // namespace relmap
