#include "editor/FamilyLineReport.h"

#include "editor/Common.h"
#include "editor/EditorTags.h"
#include "editor/PersonController.h"
#include "editor/lines/LineContext.h"
#include "editor/lines/LineHelper.h"
#include "editor/lines/LineJoins.h"
#include "editor/lines/MyLine.h"
#include "engine/GameObject.h"
#include "engine/LineRenderer.h"

namespace relmap {

QJsonArray FamilyLineReport(const Common &common)
{
    using namespace LineControler;
    std::vector<QPolygonF> drawn;
    if (GameObject *area = GameObject::FindWithTag(EditorTags::LinesArea))
        for (GameObject *line : LineHelper::liveLines(area))
            if (const MyLine *rec = LineHelper::record(line); rec && rec->type == MyLineType::Person)
                if (const LineRenderer *renderer = LineHelper::renderer(line))
                    drawn.push_back(line->localToWorld().map(renderer->positions()));
    std::vector<std::pair<QString, QRectF>> persons;
    for (PersonController *p : common.GetPersons())
        persons.push_back({p->person().Name, LineContext::BodyBox(p->gameObject(), nullptr)});
    // Ends are walked out of the boxes in small steps: they stop just short of them.
    const double reach = 12 * std::max(0.05f, common.config().DisplayScale);
    QJsonArray report;
    for (const QStringList &names : LineJoins::Joined(drawn, persons, reach))
        report.append(QJsonArray::fromStringList(names));
    return report;
}

} // namespace relmap
