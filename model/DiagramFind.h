#pragma once

#include "model/DiagramDocument.h"
#include "model/NodeRecord.h"

#include <QHash>
#include <QString>

#include <vector>

namespace relmap {

// The form a text is compared in when finding: case folded, full-width and half-width forms as one
// (compatibility forms, so "ｱｲ" and "アイ", "Ａ" and "a"), katakana read as hiragana, and accents
// dropped from letters ("Müller" as "muller"; "mueller" is another name). Japanese voiced and
// semi-voiced marks are part of the letter and stay ("ガ" is not "カ").
QString FoldForFind(const QString &text);

struct FindHit
{
    NodeKind kind = NodeKind::Person;
    RowKey key = 0;
    QString id;

    friend bool operator==(const FindHit &, const FindHit &) = default;
};

// Finds persons by name, nickname and memo, and relations and groups by name: every node whose
// folded text holds the folded query. Persons first, then relations, then groups, each in the
// diagram's order. A query that folds to nothing finds nothing.
//
// Keeps the folded texts between calls, so each keystroke folds only the query and the records that
// changed since the last call.
class DiagramFinder
{
public:
    std::vector<FindHit> Find(const DiagramDocument &document, const QString &query);
    // Folds every record's texts now (when the field opens), so that no keystroke has to.
    void Prepare(const DiagramDocument &document);

private:
    struct Folded
    {
        QString name, nickname, memo;
        QString text;
    };
    void follow(const DiagramDocument &document);
    template <typename Fn> void eachFolded(const DiagramDocument &document, Fn &&fn);
    const QString &folded(RowKey key, const QString &name, const QString &nickname, const QString &memo);

    QHash<RowKey, Folded> m_cache;
    quint64 m_rowsVersion = ~quint64(0);
};

} // namespace relmap
