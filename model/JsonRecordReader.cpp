/*
 * Reads the members of a JSON object into record fields, refusing values of the wrong form, and
 * holds the helpers that build and print JSON for writing. The typed reads share one path: set the
 * field to its zero value, ask member() for the value, check its form, then store it. Once an
 * error is kept, member() gives null, so later reads still zero their field but take nothing from
 * the text. Numbers go through the range checks in RecordReaderBase.
 */
#include "model/JsonRecordReader.h"

#include "model/CompactJson.h"

#include <cmath>
#include <limits>

namespace relmap {

// The first message is kept and later ones are dropped. Place "person 3" and message "is not a
// JSON object" give "person 3 is not a JSON object".
void RecordReaderBase::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = m_where.isEmpty() ? message : m_where + QLatin1Char(' ') + message;
}

void RecordReaderBase::wrongForm(const char *key, const char *form)
{
    fail(QStringLiteral("member \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(form)));
}

// For place "person 3" and key "BackColor" this gives: person 3 "BackColor".
QString RecordReaderBase::channelsWhere(const char *key) const
{
    return m_where.isEmpty() ? QString::fromLatin1(key) : m_where + QStringLiteral(" \"") + key + '"';
}

// A refused number leaves out untouched, so the zero that integer() put there stays.
void RecordReaderBase::wholeNumber(const char *key, const Number &number, int &out)
{
    constexpr auto low = std::numeric_limits<int>::min();
    constexpr auto high = std::numeric_limits<int>::max();
    switch (number.form) {
    case Number::Unsigned:
        if (number.large > std::uint64_t(high))
            return wrongForm(key, "a 32-bit whole number");
        out = int(number.large);
        return;
    case Number::Signed:
        if (number.whole < low || number.whole > high)
            return wrongForm(key, "a 32-bit whole number");
        out = int(number.whole);
        return;
    case Number::Decimal:
        // A decimal passes when it has no fraction: 64.0 gives 64, while 64.5 is refused. The
        // range is checked before the cast, because converting a double outside int's range is
        // undefined.
        if (number.decimal != std::trunc(number.decimal) || number.decimal < low || number.decimal > high)
            return wrongForm(key, "a 32-bit whole number");
        out = int(number.decimal);
        return;
    }
}

void RecordReaderBase::singlePrecision(const char *key, double number, float &out)
{
    // Checked before the cast: 1e39 is a finite double but more than a float can hold.
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
        return wrongForm(key, "a single-precision number");
    out = float(number);
}

// The reader keeps a reference, so the JSON object must outlive it.
JsonRecordReader::JsonRecordReader(const Json &object, QString where)
    : RecordFieldReader(std::move(where)), m_object(object)
{
    // This error also stops member() at its ok() check, so find() is not run on a value that is no
    // object.
    if (!m_object.is_object())
        fail(QStringLiteral("is not a JSON object"));
}

const JsonRecordReader::Json *JsonRecordReader::member(const char *key)
{
    if (!ok())
        return nullptr;
    const auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

void JsonRecordReader::text(const char *key, QString &out)
{
    out.clear();
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_string())
        return wrongForm(key, "a text");
    out = QString::fromStdString(value->get_ref<const std::string &>());
}

void JsonRecordReader::integer(const char *key, int &out)
{
    out = 0;
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_number())
        return wrongForm(key, "a number");
    Number number;
    // nlohmann counts unsigned values as integers too, so this test must come first. Read as
    // signed, 18446744073709551615 would become -1 and pass the range check.
    if (value->is_number_unsigned()) {
        number.form = Number::Unsigned;
        number.large = value->get<std::uint64_t>();
    } else if (value->is_number_integer()) {
        number.whole = value->get<std::int64_t>();
    } else {
        number.form = Number::Decimal;
        number.decimal = value->get<double>();
    }
    wholeNumber(key, number, out);
}

void JsonRecordReader::decimal(const char *key, float &out)
{
    out = 0.0f;
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_number())
        return wrongForm(key, "a number");
    singlePrecision(key, value->get<double>(), out);
}

void JsonRecordReader::flag(const char *key, bool &out)
{
    out = false;
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_boolean())
        return wrongForm(key, "true or false");
    out = value->get<bool>();
}

void JsonRecordReader::texts(const char *key, QStringList &out)
{
    out.clear();
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_array())
        return wrongForm(key, "a list");
    for (const Json &element : *value) {
        // Texts before the wrong element stay in out, so check ok() before using the list.
        if (!element.is_string())
            return wrongForm(key, "a list of texts");
        out.append(QString::fromStdString(element.get_ref<const std::string &>()));
    }
}

void JsonRecordReader::objects(const char *key, const std::function<void(const Json &, int)> &each)
{
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_array())
        return wrongForm(key, "a list");
    int index = 0;
    for (const Json &element : *value) {
        // The callback may put an error into this reader; the remaining elements are then skipped.
        if (!ok())
            return;
        each(element, index++);
    }
}

namespace JsonForms {

nlohmann::ordered_json ColorObject(const Color &color)
{
    // An ordered object keeps the order of insertion, so the channels are written as r, g, b, a.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["r"] = Decimal(color.r);
    object["g"] = Decimal(color.g);
    object["b"] = Decimal(color.b);
    object["a"] = Decimal(color.a);
    return object;
}

nlohmann::ordered_json TextList(const QStringList &texts)
{
    // Starting from array() makes an empty list [] instead of null.
    nlohmann::ordered_json array = nlohmann::ordered_json::array();
    for (const QString &text : texts)
        array.push_back(text.toStdString());
    return array;
}

QString Dump(const nlohmann::ordered_json &json)
{
    return QString::fromStdString(CompactJson::Write(json));
}

} // namespace JsonForms

} // namespace relmap
