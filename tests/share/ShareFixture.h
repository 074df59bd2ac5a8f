#pragma once

#include "editor/BackgroundController.h"
#include "editor/DiagramSharing.h"
#include "editor/EditorTags.h"
#include "model/JsonHelper.h"
#include "platform/DataFolder.h"
#include "platform/FileDialog.h"
#include "platform/Localization.h"
#include "share/ShareController.h"
#include "share/SharePanel.h"
#include "tests/editor/EditorFixture.h"

#include <QImage>
#include <QPainter>
#include <QStringList>

namespace relmap {

// A person of a diagram text, with a fill colour of its own so a picture shows where it was drawn.
struct TestPerson
{
    QString id, name;
    qreal x = 0, y = 0;
    QColor fill = Qt::white;
    bool picture = false;
};

inline QString PhotoText(int seed)
{
    QImage image(256, 256, QImage::Format_ARGB32);
    QPainter p(&image);
    for (int i = 0; i < 16; ++i)
        p.fillRect(i * 16, 0, 16, 256, QColor::fromHsv((seed * 37 + i * 11) % 360, 160, 220));
    p.end();
    return JsonHelper::PictureToBase64String(Texture2D::FromImage(image));
}

// A diagram text: canvas size in canvas units (40 pixels each on a 1920-pixel screen) and persons.
inline QString DiagramText(QSizeF canvas, const std::vector<TestPerson> &persons, bool marginPrint = false,
                           float backgroundAlpha = 1)
{
    QStringList items;
    int seed = 0;
    for (const TestPerson &p : persons)
        items
            << QStringLiteral(
                   R"({"ID":"%1","Name":"%2","PictureBase64":"%3","DisplayType":%4,"ImageType":0,)"
                   R"("BackColor":{"r":%5,"g":%6,"b":%7,"a":1},"ForeColor":{"r":0,"g":0,"b":0,"a":1},)"
                   R"("IsFrame":true,"FrameColor":{"r":0.3,"g":0.3,"b":0.3,"a":1},"ObjectScale":1,"x":%8,"y":%9})")
                   .arg(p.id, p.name, p.picture ? PhotoText(seed++) : QString())
                   .arg(p.picture ? 3 : 0)
                   .arg(p.fill.redF())
                   .arg(p.fill.greenF())
                   .arg(p.fill.blueF())
                   .arg(p.x)
                   .arg(p.y);
    return QStringLiteral(R"({"Config":{"Title":"Test","CanvasSizeWidth":%1,"CanvasSizeHeight":%2,)"
                          R"("IsMarginPrint":%3,"BackgroundAlpha":%4,"IsRepeat":false},"Persons":[%5]})")
        .arg(canvas.width())
        .arg(canvas.height())
        .arg(marginPrint ? "true" : "false")
        .arg(backgroundAlpha)
        .arg(items.join(','));
}

// The editor screen with the export plugged in, as the app wires it, and the data folder in the
// fixture's temporary folder.
class ShareFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Localization::Install(SystemLanguage::English));
        DiagramSharing::_attach = [](GameObject *o) { o->AddComponent<ShareController>(); };
        EditorFixture::SetUp();
        DataFolder::SetCurrent(DataFolder::Open(dir.filePath("data")));
        opened.clear();
        SharePanel::_openFile = [this](const QString &file) {
            opened << file;
            return true;
        };
    }
    void TearDown() override
    {
        FileDialog::Cancel();
        SharePanel::_openFile = {};
        DataFolder::SetCurrent(std::nullopt);
        DiagramSharing::_attach = {};
        EditorFixture::TearDown();
        Localization::Uninstall();
    }

    // Opens the diagram and lets its lines and frames be drawn.
    DiagramPtr OpenDrawn(const QString &text)
    {
        DiagramPtr d = Open(text);
        Frames(4);
        return d;
    }

    ShareController *share() { return dynamic_cast<ShareController *>(DiagramSharing::Find()); }
    BackgroundController *background()
    {
        return GameObject::FindWithTag(EditorTags::Background)->GetComponent<BackgroundController>();
    }
    QString imageFile() { return DataFolder::Current()->sharedImageFile(); }

    QStringList opened;
};

} // namespace relmap
