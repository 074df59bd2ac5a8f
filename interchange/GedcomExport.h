#pragma once

#include "model/Diagram.h"
#include "model/MyDiagram.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace relmap::gedcom {

struct PictureFile
{
    QString path; // relative to the GEDCOM file's folder, with "/"
    QByteArray bytes;
};

struct ExportResult
{
    QByteArray text; // UTF-8 with a byte-order mark
    std::vector<PictureFile> pictures;
    // What the file cannot carry (groups, relations that do not join exactly two persons, ...).
    QStringList skipped;
};

// A family tree in GEDCOM 5.5.1 (CHAR UTF-8): each person an INDI with NAME, NICK and the memo as
// NOTE; one FAM for each distinct (father, mother) pair that children name and one for each spouse
// pair not already in one (a spouse link counts when either side names the other); two-person
// relations as ASSO/RELA; pictures as files in pictureFolder beside the file (OBJE FILE); positions
// in our own underscore tags, which our import reads back.
ExportResult WriteGedcom(const MyDiagram &diagram, const QString &title, const QString &pictureFolder);

// Writes a stored diagram to path, its pictures into "<base name>_media" beside it; each file is
// replaced whole or not at all. False with an error; skipped gets what the file cannot carry.
bool ExportFile(const Diagram &entry, const QString &path, QStringList *skipped, QString *error);

} // namespace relmap::gedcom
