#pragma once

#include "model/Config.h"
#include "model/Diagram.h"
#include "model/NodeRecord.h"

#include <QHash>
#include <QPointF>
#include <QString>

#include <optional>
#include <tuple>
#include <vector>

namespace relmap {

// Names one row of a document for as long as it is there, whatever its id: a text may hold an id
// twice, or none.
using RowKey = quint64;

// A node's record and its place as the diagram text stores it (the objects area's units at zoom 1).
template <typename Record> struct Placed
{
    Record record;
    QPointF position;
    RowKey key = 0;

    friend bool operator==(const Placed &a, const Placed &b)
    {
        return a.record == b.record && a.position == b.position;
    }
};

// The open diagram without any scene: its settings, its list entry, and its persons, relations and
// groups in the order of the diagram text, with an index by kind and id. A text may hold one id
// twice; both records stay, and the id finds the first, as it always found the first node.
class DiagramDocument
{
public:
    Config config;
    DiagramPtr entry;

    const std::vector<Placed<Person>> &persons() const { return std::get<0>(m_tables).rows; }
    const std::vector<Placed<Relation>> &relations() const { return std::get<1>(m_tables).rows; }
    const std::vector<Placed<Group>> &groups() const { return std::get<2>(m_tables).rows; }
    int count(NodeKind kind) const;

    // Constant time; -1 for an empty or unknown id.
    int indexOf(NodeKind kind, const QString &id) const;
    const Person *person(const QString &id) const;
    const Relation *relation(const QString &id) const;
    const Group *group(const QString &id) const;
    std::optional<NodeRecord> record(NodeKind kind, const QString &id) const;
    std::optional<QPointF> position(NodeKind kind, const QString &id) const;
    // Constant time; none once the row is gone. What they give stays where it is until rows come or
    // go, which changes rowsVersion().
    const Person *personByKey(RowKey key) const;
    const Relation *relationByKey(RowKey key) const;
    const Group *groupByKey(RowKey key) const;
    quint64 rowsVersion() const { return m_rowsVersion; }

    // At that place among its kind (the end for -1 or past it). False for an empty or taken id.
    bool insert(const NodeRecord &record, QPointF position, int index = -1);
    // At the end, kept even under an empty or taken id: the records of a text as they stand.
    RowKey append(const NodeRecord &record, QPointF position);
    // Back at its old place (an undo), even under an id a second record of the text holds.
    RowKey restore(const NodeRecord &record, QPointF position, int index);
    bool remove(NodeKind kind, const QString &id);
    // Replaces the record with the record's id; its place stays.
    bool setRecord(const NodeRecord &record);
    bool setPosition(NodeKind kind, const QString &id, QPointF position);
    // No records left; the settings and the entry stay.
    void clearRecords();

    // The diagram text, "DisplayScale" always 1. False with a message when a picture cannot be
    // encoded; *text is then left alone.
    bool ToText(QString *text, QString *error) const;
    // Reads a text over the settings and appends its records. False with a message at the first
    // member that cannot be read; the records read before it stay, and the settings too once read.
    bool FromText(const QString &text, QString *error);

    // The same settings, entry and rows; the rows' keys do not count.
    friend bool operator==(const DiagramDocument &a, const DiagramDocument &b)
    {
        return a.config == b.config && a.entry == b.entry && a.m_tables == b.m_tables;
    }

private:
    template <typename Record> struct Table
    {
        std::vector<Placed<Record>> rows;
        QHash<QString, int> index;
        QHash<RowKey, int> byKey;

        void reindex();
        friend bool operator==(const Table &a, const Table &b) { return a.rows == b.rows; }
    };
    template <typename Fn> decltype(auto) withTable(NodeKind kind, Fn &&fn) const { return tableOf(*this, kind, fn); }
    template <typename Fn> decltype(auto) withTable(NodeKind kind, Fn &&fn) { return tableOf(*this, kind, fn); }
    // One switch for both the const and the changing look-up.
    template <typename Self, typename Fn> static decltype(auto) tableOf(Self &self, NodeKind kind, Fn &fn);
    template <typename Record> RowKey appendRow(Record record, QPointF position);
    template <typename Record> const Record *byKey(RowKey key) const;

    std::tuple<Table<Person>, Table<Relation>, Table<Group>> m_tables;
    RowKey m_lastKey = 0;
    quint64 m_rowsVersion = 0;
};

} // namespace relmap
