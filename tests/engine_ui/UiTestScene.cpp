/*
 * Sets up the canvas and supplies the helpers that the UI tests share: creating placed objects,
 * running scripts against the engine and its view, and stepping frames.
 */
#include "UiTestScene.h"

#include "engine/AutomationRunner.h"
#include "engine/Canvas.h"
#include "engine/GameObject.h"

namespace relmap {

void UiTestScene::SetUp()
{
    ASSERT_TRUE(dir.isValid());
    ui = GameObject::Create(QStringLiteral("UI"));
    ui->AddComponent<Canvas>();
}

GameObject *UiTestScene::make(const QString &name, QSizeF size, QPointF at, GameObject *parent)
{
    GameObject *o = GameObject::Create(name, parent ? parent : ui);
    o->SetRect(size);
    o->SetLocalPosition(at);
    return o;
}

void UiTestScene::run(const QString &script)
{
    AutomationRunner runner(engine, &view);
    // A failed script marks the test as failed but lets it carry on.
    EXPECT_TRUE(runner.Run(script, QDir(dir.path()))) << runner.error().toStdString();
}

void UiTestScene::frames(int n)
{
    for (int i = 0; i < n; ++i)
        engine.Step();
}

} // namespace relmap
