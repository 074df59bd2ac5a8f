#pragma once

#include "interchange/GedcomCharset.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace relmap::gedcom {

// One GEDCOM line with the lines below it. CONC and CONT lines are already joined into the value.
struct Node
{
    QString xref; // "@I1@" form without the at signs: "I1"; empty when the line has none
    QString tag;
    QString value;
    int line = 0; // line number in the file, from 1
    std::vector<Node> children;

    // The first child with the tag, or none.
    const Node *child(QStringView childTag) const;
    // The value of the first child with the tag, or "".
    QString childValue(QStringView childTag) const;
    // A pointer value ("@F1@") without its at signs; empty for a value that is not a pointer and for
    // the null pointer "@VOID@".
    QString pointer() const;
};

// A whole file: its level-0 records in file order (the header and trailer included), and what was
// skipped while reading it, one line per damaged record.
struct Document
{
    Charset charset = Charset::Utf8;
    std::vector<Node> records;
    QStringList skipped;
};

} // namespace relmap::gedcom
