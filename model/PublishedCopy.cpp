#include "model/PublishedCopy.h"

#include "model/DiagramDocument.h"

#include <QStringList>

namespace relmap {

namespace {

bool caseless(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Bopomofo:
    case QChar::Script_Yi:
        return true;
    default:
        return false;
    }
}

} // namespace

QString PublishedCopy::Initials(const QString &name)
{
    // U+3000, the ideographic space, parts Japanese names as a space parts Latin ones.
    const QStringList words = name.simplified().replace(QChar(0x3000), QLatin1Char(' ')).split(
        QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList parts;
    for (const QString &word : words) {
        const char32_t first = word.at(0).isHighSurrogate() && word.size() > 1
                                   ? QChar::surrogateToUcs4(word.at(0), word.at(1))
                                   : word.at(0).unicode();
        const QString letter = QString::fromUcs4(&first, 1);
        parts << (caseless(first) ? letter : letter.toUpper() + QLatin1Char('.'));
    }
    return parts.join(QLatin1Char(' '));
}

QImage PublishedCopy::Blurred(const QImage &picture)
{
    if (picture.isNull())
        return picture;
    // The area average of each cell, then a smooth stretch back: no detail finer than a cell survives.
    const QImage cells = picture.convertToFormat(QImage::Format_ARGB32)
                             .scaled(kBlurCells, kBlurCells, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return cells.scaled(picture.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

Person PublishedCopy::Published(const Person &person, const PublishOptions &options)
{
    Person out = person;
    if (options.hidePrivate) {
        out.Memo.clear();
        out.Nickname.clear();
        if (out.Picture)
            out.Picture = Texture2D::FromImage(Blurred(out.Picture->image()));
    }
    if (options.initials)
        out.Name = Initials(out.Name);
    return out;
}

bool PublishedCopy::PublishedText(const QString &text, const PublishOptions &options, QString *published,
                                  QString *error)
{
    DiagramDocument document;
    if (!document.FromText(text, error))
        return false;
    if (options != PublishOptions{}) {
        // By row rather than by id: a text may hold an id twice, and each of its records is published.
        const auto persons = document.persons();
        const auto relations = document.relations();
        const auto groups = document.groups();
        document.clearRecords();
        for (const auto &row : persons)
            document.append(Published(row.record, options), row.position);
        for (const auto &row : relations)
            document.append(row.record, row.position);
        for (const auto &row : groups)
            document.append(row.record, row.position);
    }
    return document.ToText(published, error);
}

} // namespace relmap
