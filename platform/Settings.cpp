/*
 * Builds the settings from the built-in JSON and an optional overlay, with the built-in members
 * serving as the schema that decides which names and types an overlay may use. Load() reads the
 * two files and leaves merging and checking to FromJson(). One process-wide copy, filled on first
 * use or by SetCurrent(), serves the rest of the program.
 */
#include "Settings.h"

#include "platform/UrlOpener.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>

namespace relmap {

namespace {

// Empty until Current() or SetCurrent() fills it. Later calls assign into the same object, so a
// reference from Current() stays valid and then shows the new values.
std::optional<Settings> g_current;

QString typeName(QJsonValue::Type type)
{
    switch (type) {
    case QJsonValue::Bool:
        return QStringLiteral("true or false");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a text");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    default:
        return QStringLiteral("null");
    }
}

} // namespace

std::optional<Settings> Settings::Load(const QString &overlayFile, QString *error)
{
    QFile builtIn(QStringLiteral(":/settings/settings.json"));
    // qFatal ends the program, so the code below can count on an open file.
    if (!builtIn.open(QIODevice::ReadOnly))
        qFatal("settings: the built-in settings are missing from the build");
    QByteArray overlay;
    if (!overlayFile.isEmpty()) {
        QFile file(overlayFile);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("Cannot read the settings file %1: %2")
                             .arg(overlayFile, file.errorString());
            return std::nullopt;
        }
        overlay = file.readAll();
    }
    return FromJson(builtIn.readAll(), overlay, overlayFile, error);
}

// Merges into a local copy and stops at the first bad member, so a refused overlay never yields
// partly changed settings.
std::optional<Settings> Settings::FromJson(const QByteArray &builtIn, const QByteArray &overlay,
                                           const QString &source, QString *error)
{
    auto fail = [&](const QString &message) {
        if (error)
            *error = QStringLiteral("The settings file %1 is not usable: %2").arg(source, message);
        return std::nullopt;
    };
    QJsonObject values = QJsonDocument::fromJson(builtIn).object();
    // Both must be empty to skip the overlay. A named file with no content goes on to the parser,
    // which reports it as an error.
    if (overlay.isEmpty() && source.isEmpty())
        return Settings(values);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(overlay, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("%1 at offset %2").arg(parseError.errorString()).arg(parseError.offset));
    if (!document.isObject())
        return fail(QStringLiteral("it must hold one JSON object"));

    const QJsonObject members = document.object();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const auto known = values.constFind(it.key());
        // A misspelt member would otherwise be ignored and the built-in value used without a word.
        if (known == values.constEnd())
            return fail(QStringLiteral("unknown setting \"%1\"").arg(it.key()));
        // If the built-in "adsTestMode" is a boolean, an overlay giving "yes" fails with:
        // "adsTestMode" must be true or false.
        if (known->type() != it->type())
            return fail(QStringLiteral("\"%1\" must be %2").arg(it.key(), typeName(known->type())));
        // The member's name selects this check: "helpUrl" is tested, "apiKey" is not. An empty
        // address fails, since a host is required.
        if (it.key().endsWith(QLatin1String("Url")) &&
            !UrlOpener::IsAllowed(QUrl(it->toString(), QUrl::StrictMode)))
            return fail(QStringLiteral("\"%1\" must be an http or https address").arg(it.key()));
        values.insert(it.key(), it.value());
    }
    return Settings(values);
}

const Settings &Settings::Current()
{
    if (!g_current)
        g_current = Load();
    return *g_current;
}

void Settings::SetCurrent(const Settings &settings)
{
    g_current = settings;
}

// Changes only this object; the run's settings follow once it is passed to SetCurrent().
void Settings::PointAtBackend(const QUrl &root)
{
    // The local back end serves each hosted API under its host name, as the hosted services' emulators do.
    QString base = root.toString();
    // Trailing slashes go so that each path added below is joined by exactly one. The public page
    // address keeps a final slash because publicPageLink() appends the id directly.
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    m_values.insert(QStringLiteral("accountsBaseUrl"),
                    base + QStringLiteral("/identitytoolkit.googleapis.com"));
    m_values.insert(QStringLiteral("tokenBaseUrl"), base + QStringLiteral("/securetoken.googleapis.com"));
    m_values.insert(QStringLiteral("databaseBaseUrl"), base);
    m_values.insert(QStringLiteral("publicPageBaseUrl"), base + QStringLiteral("/p/"));
}

// Gives an empty text when the id or the base address is empty. Encoding turns the id "a/b" into
// "a%2Fb", so its slash does not start another path part.
QString Settings::publicPageLink(const QString &id) const
{
    // The loader takes only http and https addresses for the setting.
    const QString base = publicPageBaseUrl();
    if (id.isEmpty() || base.isEmpty())
        return QString();
    return base + QString::fromLatin1(QUrl::toPercentEncoding(id));
}

// The mode is read on each call; a missing adsTestMode counts as false and selects the regular
// unit.
QString Settings::bannerUnitId() const
{
    return text(adsTestMode() ? "adTestBannerUnitId" : "adBannerUnitId");
}

QString Settings::interstitialUnitId() const
{
    return text(adsTestMode() ? "adTestInterstitialUnitId" : "adInterstitialUnitId");
}

} // namespace relmap
