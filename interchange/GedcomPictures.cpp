/*
 * Finds and loads the pictures that a GEDCOM file refers to. Resolve() turns a reference into the
 * real path of a file in or below the given folder, and LoadNodePicture() makes a square node
 * picture from such a path. The loader does not check the folder itself, so paths from a file go
 * through Resolve() first.
 */
#include "interchange/GedcomPictures.h"

#include "pictures/TextureHelper.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

namespace relmap::gedcom {

namespace {

// Compares real paths, with links and ".." worked out. The added slash keeps "/data/tree2/a.png"
// from passing as inside "/data/tree".
bool inside(const QString &canonicalFolder, const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    const QString canonical = info.canonicalFilePath();
    return !canonical.isEmpty() && canonical.startsWith(canonicalFolder + QLatin1Char('/'));
}

} // namespace

QString GedcomPictures::Resolve(const QString &folder, const QString &reference)
{
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty() || reference.trimmed().isEmpty())
        return {};
    QString path = reference.trimmed();
    if (path.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        path = QUrl(path).toLocalFile();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // A leading slash or a drive letter. Such a path is not tried as written; its last part is
    // looked for instead.
    const bool absolute = path.startsWith(QLatin1Char('/')) ||
                          (path.size() > 1 && path[1] == QLatin1Char(':') && path[0].isLetter());
    if (!absolute) {
        const QString candidate = QDir(root).filePath(path);
        if (inside(root, candidate))
            return QFileInfo(candidate).canonicalFilePath();
    }
    // "C:\Photos\anna.jpg" has become "C:/Photos/anna.jpg" by now and gives "anna.jpg". A relative
    // path that was not found comes here too.
    const QString name = path.section(QLatin1Char('/'), -1);
    if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String("."))
        return {};
    const QString beside = QDir(root).filePath(name);
    return inside(root, beside) ? QFileInfo(beside).canonicalFilePath() : QString();
}

TexturePtr GedcomPictures::LoadNodePicture(const QString &path, int side, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return nullptr;
    }
    if (file.size() > kMaxFileBytes) {
        *error = QStringLiteral("the file is larger than %1 MB").arg(kMaxFileBytes >> 20);
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    TexturePtr picture = Texture2D::Decode(bytes, error);
    if (!picture)
        return nullptr;
    // The orientation is read from the same bytes in a second pass, through a buffer of its own.
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    const QImageIOHandler::Transformations turn = QImageReader(&buffer).transformation();
    // Turned photos come upright; mirrored ones stay as they were stored.
    if (turn == QImageIOHandler::TransformationRotate90)
        picture = TextureHelper::RotateTexture(picture, true);
    else if (turn == QImageIOHandler::TransformationRotate180)
        picture = TextureHelper::RotateTexture(TextureHelper::RotateTexture(picture, true), true);
    else if (turn == QImageIOHandler::TransformationRotate270)
        picture = TextureHelper::RotateTexture(picture, false);
    // Squared before resizing, so the picture is not stretched: 800 x 600 is cut to 600 x 600
    // first.
    picture = TextureHelper::GetAdjustTexture(picture, 1, 1);
    return TextureHelper::GetResizedTexture(picture, side, side);
}

} // namespace relmap::gedcom
