#pragma once

#include "core/SystemLanguage.h"
#include "model/DiagramPicture.h"
#include "model/Enumerations.h"
#include "model/StoredText.h"

#include <QString>

#include <memory>
#include <vector>

namespace relmap {

// One stored diagram, as the diagram list holds it. Its content is the diagram text in DiagramJson.
struct Diagram
{
    // A new entry: new identifier, the blank diagram text, the device's current language.
    Diagram();
    // The same with the language given (for work off the main thread, where the locale is not read).
    explicit Diagram(SystemLanguage language);

    QString ID;
    // Thumbnail shown in the lists.
    DiagramPicture Image;
    QString Name;
    QString Detail;
    QString Link;
    relmap::Category Category = relmap::Category::Private;
    // Read from the store on first use when the entry was loaded from there.
    StoredText DiagramJson;
    // Local time, "yyyyMMddHHmmssfff".
    QString UpdateAt;
    QString UserId;
    QString UserName;
    SystemLanguage Language = SystemLanguage::Unknown;

    // A copy with a new identifier; the picture is shared, every text equal to the source's. The
    // copy owns its diagram text (read now when the source's is still in the store).
    Diagram DeepCopy() const;
    // The copy the user makes from the list: a deep copy named "<name> (copy)" in the user's
    // language, so that the two rows can be told apart.
    Diagram UserCopy() const;
};

// The list owns its entries through shared pointers so that a screen can hold the very entry that
// the list holds while the list grows.
using DiagramPtr = std::shared_ptr<Diagram>;
using DiagramList = std::vector<DiagramPtr>;

} // namespace relmap
