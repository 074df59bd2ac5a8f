#pragma once

#include "core/Texture2D.h"
#include "model/MyDiagram.h"

#include <QHash>
#include <QString>

#include <utility>
#include <vector>

namespace relmap {

// Every picture of a diagram text decoded ahead, on worker threads, each distinct text once: a
// diagram's photos are most of what opening it costs, and decoding them one after the other on the
// main thread kept the other cores idle. The pictures are those Base64StringToPicture gives, and
// nodes with the same text share one (pictures never change after creation).
class DecodedPictures
{
public:
    explicit DecodedPictures(const MyDiagram &diagram);

    // As JsonHelper::Base64StringToPicture(text, ...) for a text of the diagram; other texts are
    // decoded here and then.
    bool Take(const QString &text, TexturePtr *picture, QString *error) const;

    int decodedCount() const { return int(m_results.size()); }

private:
    struct Result
    {
        TexturePtr picture;
        QString error;
    };
    QHash<QString, qsizetype> m_index;
    // The same, by where a text's characters are: texts read as one shared string are found without
    // hashing or comparing a picture's hundred kilobytes.
    using Place = std::pair<const QChar *, qsizetype>;
    QHash<Place, qsizetype> m_byData;
    std::vector<Result> m_results;
};

} // namespace relmap
