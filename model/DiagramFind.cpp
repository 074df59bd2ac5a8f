#include "model/DiagramFind.h"

namespace relmap {

namespace {

// Combining voiced and semi-voiced kana marks: a part of the letter, not an accent.
bool IsKanaMark(char16_t c)
{
    return c == 0x3099 || c == 0x309A;
}

// Katakana letters and iteration marks to their hiragana; "ヴ" becomes "ゔ" like the rest.
char16_t ToHiragana(char16_t c)
{
    if ((c >= 0x30A1 && c <= 0x30F6) || c == 0x30FD || c == 0x30FE)
        return char16_t(c - 0x60);
    return c;
}

} // namespace

QString FoldForFind(const QString &text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString kept;
    kept.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing && !IsKanaMark(c.unicode()))
            continue;
        kept.append(c);
    }
    QString folded = kept.normalized(QString::NormalizationForm_KC).toCaseFolded();
    for (QChar &c : folded)
        c = QChar(ToHiragana(c.unicode()));
    return folded;
}

const QString &DiagramFinder::folded(RowKey key, const QString &name, const QString &nickname,
                                     const QString &memo)
{
    Folded &entry = m_cache[key];
    if (entry.text.isNull() || entry.name != name || entry.nickname != nickname || entry.memo != memo) {
        entry.name = name;
        entry.nickname = nickname;
        entry.memo = memo;
        // A line break cannot be in a folded query, so no match runs from one field into the next.
        entry.text = FoldForFind(name) + u'\n' + FoldForFind(nickname) + u'\n' + FoldForFind(memo);
    }
    return entry.text;
}

void DiagramFinder::follow(const DiagramDocument &document)
{
    if (document.rowsVersion() != m_rowsVersion) {
        // Rows that went take their folded texts with them; an entry is checked against its record's
        // texts on every use, so what stays is never stale.
        QHash<RowKey, Folded> kept;
        auto keep = [&](RowKey key) {
            if (const auto it = m_cache.constFind(key); it != m_cache.cend())
                kept.insert(key, *it);
        };
        for (const auto &row : document.persons())
            keep(row.key);
        for (const auto &row : document.relations())
            keep(row.key);
        for (const auto &row : document.groups())
            keep(row.key);
        m_cache = std::move(kept);
        m_rowsVersion = document.rowsVersion();
    }
}

// Each row's folded texts, persons first, then relations, then groups.
template <typename Fn> void DiagramFinder::eachFolded(const DiagramDocument &document, Fn &&fn)
{
    follow(document);
    const QString empty;
    for (const auto &row : document.persons())
        fn(NodeKind::Person, row.key, row.record.ID,
           folded(row.key, row.record.Name, row.record.Nickname, row.record.Memo));
    for (const auto &row : document.relations())
        fn(NodeKind::Relation, row.key, row.record.ID, folded(row.key, row.record.Name, empty, empty));
    for (const auto &row : document.groups())
        fn(NodeKind::Group, row.key, row.record.ID, folded(row.key, row.record.Name, empty, empty));
}

void DiagramFinder::Prepare(const DiagramDocument &document)
{
    eachFolded(document, [](NodeKind, RowKey, const QString &, const QString &) {});
}

std::vector<FindHit> DiagramFinder::Find(const DiagramDocument &document, const QString &query)
{
    std::vector<FindHit> hits;
    QString needle = FoldForFind(query);
    needle.replace(u'\n', u' ');
    if (needle.trimmed().isEmpty()) {
        follow(document);
        return hits;
    }
    eachFolded(document, [&](NodeKind kind, RowKey key, const QString &id, const QString &text) {
        if (text.contains(needle))
            hits.push_back({kind, key, id});
    });
    return hits;
}

} // namespace relmap
