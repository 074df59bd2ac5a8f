#include "model/PublishedCopy.h"

#include "model/DiagramText.h"
#include "model/JsonHelper.h"

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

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

// The texts a person keeps in a publication, alike in the records and in the text's records.
template <typename Record> void publishTexts(Record &person, const PublishOptions &options)
{
    if (options.hidePrivate) {
        person.Memo.clear();
        person.Nickname.clear();
    }
    if (options.initials)
        person.Name = PublishedCopy::Initials(person.Name);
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
    publishTexts(out, options);
    if (options.hidePrivate && out.Picture)
        out.Picture = Texture2D::FromImage(Blurred(out.Picture->image()));
    return out;
}

bool PublishedCopy::PublishedText(const QString &text, const PublishOptions &options, QString *published,
                                  QString *error)
{
    // On the text's records: only the persons' photos are decoded, and only to be blurred.
    MyDiagram diagram;
    if (!DiagramText::Read(text, &diagram, error))
        return false;
    QList<MyPerson> &persons = diagram.Persons;
    std::vector<QString> failures(persons.size());
    auto publish = [&](qsizetype i) {
        MyPerson &p = persons[i];
        publishTexts(p, options);
        if (!options.hidePrivate)
            return;
        TexturePtr photo;
        if (!JsonHelper::Base64StringToPicture(p.PictureBase64, &photo, &failures[i]) || !photo)
            return;
        p.PictureBase64 = JsonHelper::PictureToBase64String(Texture2D::FromImage(Blurred(photo->image())));
        if (p.PictureBase64.isEmpty())
            failures[i] = QStringLiteral("The blurred photo of %1 cannot be encoded.").arg(p.ID);
    };
    // The photos of a large tree are many: they are blurred on several threads.
    const int workers = std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
    std::atomic<qsizetype> next{0};
    std::vector<std::thread> pool;
    for (int w = 1; w < workers; ++w)
        pool.emplace_back([&] {
            for (qsizetype i; (i = next++) < persons.size();)
                publish(i);
        });
    for (qsizetype i; (i = next++) < persons.size();)
        publish(i);
    for (std::thread &t : pool)
        t.join();
    for (const QString &failure : failures)
        if (!failure.isEmpty()) {
            if (error)
                *error = failure;
            return false;
        }
    *published = DiagramText::Write(diagram);
    return true;
}

} // namespace relmap
