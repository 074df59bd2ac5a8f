/*
 * Reads typed fields out of one JSON object and builds JSON values for writing. Each typed read
 * first sets its output to zero, then asks member() for the value, checks its form and converts
 * it. The first failure is kept in m_error, and from then on member() returns nothing, so later
 * reads leave zeros. Nested colours use a reader of their own, whose error is carried up.
 */
#include "model/JsonRecordReader.h"

#include "model/CompactJson.h"

#include <cmath>
#include <limits>

namespace relmap {

// Keeps a reference to the object, so the JSON must outlive the reader. A value that is no object
// fails at once, for example with "person 3 is not a JSON object", and every later read gives
// zero.
JsonRecordReader::JsonRecordReader(const Json &object, QString where)
    : m_object(object), m_where(std::move(where))
{
    if (!m_object.is_object())
        fail(QStringLiteral("is not a JSON object"));
}

void JsonRecordReader::fail(const QString &message)
{
    if (m_error.isEmpty())
        m_error = m_where.isEmpty() ? message : m_where + QLatin1Char(' ') + message;
}

// Null means "leave the zero value", whether the member is absent, is JSON null, or an earlier
// read failed. That is why callers return without an error of their own.
const JsonRecordReader::Json *JsonRecordReader::member(const char *key)
{
    if (!ok())
        return nullptr;
    const auto it = m_object.find(key);
    if (it == m_object.end() || it->is_null())
        return nullptr;
    return &*it;
}

void JsonRecordReader::wrongForm(const char *key, const char *form)
{
    fail(QStringLiteral("member \"%1\" is not %2").arg(QLatin1String(key), QLatin1String(form)));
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

// Accepts whole numbers in any notation that fit 32 bits: 4 and 4.0 both give 4, while 4.5 and
// 2147483648 are errors.
void JsonRecordReader::integer(const char *key, int &out)
{
    out = 0;
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_number())
        return wrongForm(key, "a number");
    const double number = value->is_number_float() ? value->get<double>() : 0.0;
    // Must be tested before is_number_integer, which is also true for unsigned values; a huge
    // unsigned value read as signed could wrap and pass the range check.
    if (value->is_number_unsigned()) {
        const auto u = value->get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<int>::max()))
            return wrongForm(key, "a 32-bit whole number");
        out = int(u);
    } else if (value->is_number_integer()) {
        const auto i = value->get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return wrongForm(key, "a 32-bit whole number");
        out = int(i);
    } else {
        // The range is checked before the cast, since converting an out-of-range double to int is
        // undefined.
        if (number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
            number > std::numeric_limits<int>::max())
            return wrongForm(key, "a 32-bit whole number");
        out = int(number);
    }
}

void JsonRecordReader::decimal(const char *key, float &out)
{
    out = 0.0f;
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_number())
        return wrongForm(key, "a number");
    const double number = value->get<double>();
    // Checked while still a double: 1e300 is finite there but does not fit a float.
    if (!std::isfinite(number) || std::fabs(number) > double(std::numeric_limits<float>::max()))
        return wrongForm(key, "a single-precision number");
    out = float(number);
}

void JsonRecordReader::flag(const char *key, bool &out)
{
    out = false;
    const Json *value = member(key);
    if (!value)
        return;
    // Numbers are not taken as flags, so 0 and 1 are errors.
    if (!value->is_boolean())
        return wrongForm(key, "true or false");
    out = value->get<bool>();
}

void JsonRecordReader::color(const char *key, Color &out)
{
    out = Color::clear();
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->is_object())
        return wrongForm(key, "a colour object");
    // The place grows with the nesting, giving messages such as: person 3 "BackColor" member "r"
    // is not a number. An absent channel reads as 0, alpha included.
    JsonRecordReader channels(*value, m_where.isEmpty() ? QString::fromLatin1(key)
                                                        : m_where + QStringLiteral(" \"") + key + '"');
    channels.decimal("r", out.r);
    channels.decimal("g", out.g);
    channels.decimal("b", out.b);
    channels.decimal("a", out.a);
    if (!channels.ok())
        m_error = channels.error();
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
        // A null inside the list is an error too, unlike a null member. Texts read before it stay
        // in the output.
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
        // The callback may record a failure on this reader, for example through adoptError; the
        // remaining elements are then skipped.
        if (!ok())
            return;
        // Indexes start at 0. The element's form is not checked here; a JsonRecordReader built on
        // it does that.
        each(element, index++);
    }
}

namespace JsonForms {

// The ordered type keeps the channels in the order r, g, b, a.
nlohmann::ordered_json ColorObject(const Color &color)
{
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    object["r"] = Decimal(color.r);
    object["g"] = Decimal(color.g);
    object["b"] = Decimal(color.b);
    object["a"] = Decimal(color.a);
    return object;
}

nlohmann::ordered_json TextList(const QStringList &texts)
{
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
