#include "storage/Base64.h"

#include <gtest/gtest.h>

#include <random>

using namespace relmap;

// The same bytes as Qt's strict decoder, and the same inputs refused, over short texts drawn mostly
// from the alphabet with padding, white space and other bytes mixed in, and over a long picture-like one.
TEST(Base64, DecodesAndRefusesExactlyAsQtDoes)
{
    const QByteArray pool = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
                            "==== \n-_\x80\xff";
    std::mt19937 random(7);
    std::vector<QByteArray> texts = {"", "=", "==", "A", "AA", "AA=", "AA==", "AAA=", "AAAA", "AA==AAAA", "A===",
                                     "QUJD", "QUI=", "QQ==", "QQ", "QUI", "QUJDRA", "QUJD\n"};
    for (int i = 0; i < 20000; ++i) {
        QByteArray text;
        const int length = int(random() % 14);
        for (int c = 0; c < length; ++c)
            text += pool[qsizetype(random() % pool.size())];
        texts.push_back(text);
    }
    QByteArray picture(3 * 70000, Qt::Uninitialized);
    for (char &c : picture)
        c = char(random());
    texts.push_back(picture.toBase64());
    texts.push_back(picture.left(picture.size() - 1).toBase64());
    texts.push_back(picture.left(picture.size() - 2).toBase64(QByteArray::OmitTrailingEquals));

    for (const QByteArray &text : texts) {
        const auto qt = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        const auto ours = DecodeBase64(text);
        ASSERT_EQ(ours.has_value(), bool(qt)) << text.left(40).toStdString();
        if (ours) {
            ASSERT_EQ(*ours, *qt) << text.left(40).toStdString();
        }
    }
}
