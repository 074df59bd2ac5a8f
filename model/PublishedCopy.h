#pragma once

#include "model/Person.h"

#include <QImage>
#include <QString>

namespace relmap {

// What a publication leaves out. The local diagram never changes: every function makes a copy.
struct PublishOptions
{
    // Memos and nicknames left out, every person's photo blurred past recognition.
    bool hidePrivate = false;
    // Each person's name as the initials of its words.
    bool initials = false;

    friend bool operator==(const PublishOptions &, const PublishOptions &) = default;
};

namespace PublishedCopy {

// Side of the grid a photo is reduced to: at 6 × 6 cells no face can be told from another.
inline constexpr int kBlurCells = 6;

// "Ada King Lovelace" gives "A. K. L."; words in scripts without letter case ("山田 太郎") keep their
// first character without a dot ("山 太").
QString Initials(const QString &name);
// The picture at its own size, drawn from a kBlurCells grid of its colours: the colours stay, the
// features are gone. A null picture stays null.
QImage Blurred(const QImage &picture);
// The person as the publication shows it.
Person Published(const Person &person, const PublishOptions &options);
// The diagram text a downloader gets. False with a message when the text cannot be read or written;
// *published is then left alone.
bool PublishedText(const QString &text, const PublishOptions &options, QString *published, QString *error);

} // namespace PublishedCopy

} // namespace relmap
