#include "engine/PhraseBreaks.h"
#include "engine/UiFont.h"

#include <QFontMetricsF>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <vector>

using namespace relmap;

namespace {

// The joiners shown as "|", so that a row reads as the phrases it keeps.
QString marked(const QString &text)
{
    QString out = KeepPhrasesTogether(text);
    out.replace(QChar(0x2060), QLatin1Char('|'));
    return out;
}

// The lines Qt makes of the text at this width, joiners dropped.
QStringList linesAt(const QString &text, qreal width)
{
    QTextLayout layout(KeepPhrasesTogether(text), UiFont::Font(40, false));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << layout.text().mid(line.textStart(), line.textLength()).remove(QChar(0x2060)).trimmed();
    }
    layout.endLayout();
    return lines;
}

} // namespace

TEST(PhraseBreaks, JoinsEachPhraseAndBreaksBetweenThem)
{
    struct Case
    {
        const char *text;
        const char *marked;
    };
    const std::vector<Case> cases = {
        {"この図をバックアップしますか？", "こ|の|図|をバ|ッ|ク|ア|ッ|プ|し|ま|す|か|？"},
        {"人物「山田」を削除", "人|物「|山|田|」|を削|除"},
        {"保存しました。次へ", "保|存|し|ま|し|た|。次|へ"},
        {"relmap の図", "relmap の|図"},
        {"PNG画像を保存", "PNG|画|像|を保|存"},
        {"上の ≡ このページでは", "上|の ≡ こ|の|ペ|ー|ジ|で|は"},
        {"グループの設定", "グ|ル|ー|プ|の設|定"},
        {"Plain English stays as it is.", "Plain English stays as it is."},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(marked(QString::fromUtf8(c.text)), QString::fromUtf8(c.marked));
    }
}

TEST(PhraseBreaks, LinesBreakBetweenPhrasesAndAPhraseTooLongStillWraps)
{
    // Between hiragana and the next word: 「キャンバスの」 and 「何もないところを」 each stay whole.
    const QString text = QStringLiteral("キャンバスの何もないところをタップすると");
    const QFontMetricsF metrics(UiFont::Font(40, false));
    const QStringList lines =
        linesAt(text, metrics.horizontalAdvance(QStringLiteral("何もないところを")) + 4);
    EXPECT_EQ(lines, QStringList({"キャンバスの", "何もないところを", "タップすると"}));
    // Nothing is lost when one phrase is wider than the line.
    EXPECT_EQ(linesAt(text, metrics.horizontalAdvance(QStringLiteral("キャン")) + 2).join(QString()), text);
}
