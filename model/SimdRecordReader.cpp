/*
 * Reads the fields of one JSON object out of simdjson's parsed tree into Qt and plain C++ values.
 * Each typed read first resets its output, then asks member() for the value, checks its form and
 * converts it, so an absent or null field leaves the empty or zero value without an error. Number
 * ranges are left to the base class, and long strings go through SharedTexts when the value
 * carries one.
 */
#include "model/SimdRecordReader.h"

#include <string_view>

namespace relmap {

using simdjson::dom::element_type;

namespace {

QString ToQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Shorter texts are names and identifiers: not worth a look-up.
constexpr size_t kSharedLength = 1024;

bool IsNumber(element_type type)
{
    return type == element_type::INT64 || type == element_type::UINT64 || type == element_type::DOUBLE;
}

// As a double, the way nlohmann converts each of its number forms.
double AsDouble(const simdjson::dom::element &value)
{
    switch (value.type()) {
    case element_type::INT64:
        return double(int64_t(value));
    case element_type::UINT64:
        return double(uint64_t(value));
    default:
        return double(value);
    }
}

} // namespace

// The length is in UTF-8 bytes: 1023 are converted afresh, 1024 are looked up. The map's keys are
// views, not copies, so the parsed document's strings must stay in place as long as this object is
// used.
QString SharedTexts::get(std::string_view utf8)
{
    if (utf8.size() < kSharedLength)
        return ToQString(utf8);
    const auto [it, added] = m_texts.try_emplace(utf8);
    if (added)
        it->second = ToQString(utf8);
    return it->second;
}

SimdRecordReader::SimdRecordReader(Json object, QString where)
    : RecordFieldReader(std::move(where)), m_object(object)
{
    if (!m_object.element.is_object())
        fail(QStringLiteral("is not a JSON object"));
}

const SimdRecordReader::Json *SimdRecordReader::member(const char *key)
{
    // After a failed construction the element may not be an object, and the cast below would
    // throw.
    if (!ok())
        return nullptr;
    const std::string_view name(key);
    bool found = false;
    // Runs to the end without a break so that the last duplicate wins: {"a":1,"a":2} gives 2, and
    // {"a":1,"a":null} counts as absent.
    for (const auto field : simdjson::dom::object(m_object.element)) {
        if (field.key == name) {
            m_member = {field.value, m_object.texts};
            found = true;
        }
    }
    if (!found || m_member.element.is_null())
        return nullptr;
    return &m_member;
}

void SimdRecordReader::text(const char *key, QString &out)
{
    out.clear();
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->element.is_string())
        return wrongForm(key, "a text");
    const std::string_view utf8(value->element);
    out = value->texts ? value->texts->get(utf8) : ToQString(utf8);
}

void SimdRecordReader::integer(const char *key, int &out)
{
    out = 0;
    const Json *value = member(key);
    if (!value)
        return;
    const simdjson::dom::element &element = value->element;
    if (!IsNumber(element.type()))
        return wrongForm(key, "a number");
    Number number;
    switch (element.type()) {
    case element_type::INT64:
        number.whole = int64_t(element);
        break;
    // simdjson uses this type only for integers above the int64_t range, such as
    // 9223372036854775808.
    case element_type::UINT64:
        number.form = Number::Unsigned;
        number.large = uint64_t(element);
        break;
    default:
        number.form = Number::Decimal;
        number.decimal = double(element);
        break;
    }
    wholeNumber(key, number, out);
}

void SimdRecordReader::decimal(const char *key, float &out)
{
    out = 0.0f;
    const Json *value = member(key);
    if (!value)
        return;
    if (!IsNumber(value->element.type()))
        return wrongForm(key, "a number");
    singlePrecision(key, AsDouble(value->element), out);
}

void SimdRecordReader::flag(const char *key, bool &out)
{
    out = false;
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->element.is_bool())
        return wrongForm(key, "true or false");
    out = bool(value->element);
}

void SimdRecordReader::texts(const char *key, QStringList &out)
{
    out.clear();
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->element.is_array())
        return wrongForm(key, "a list");
    const simdjson::dom::array list(value->element);
    out.reserve(qsizetype(list.size()));
    for (const simdjson::dom::element element : list) {
        // For ["x", 1] the read fails here with "x" already in out.
        if (!element.is_string())
            return wrongForm(key, "a list of texts");
        out.append(ToQString(std::string_view(element)));
    }
}

void SimdRecordReader::objects(const char *key, const std::function<void(const Json &, int)> &each)
{
    const Json *value = member(key);
    if (!value)
        return;
    if (!value->element.is_array())
        return wrongForm(key, "a list");
    // A copy, because value points at m_member, which another member() call made from within each
    // would overwrite.
    const SimdValue list = *value;
    int index = 0;
    for (const simdjson::dom::element element : simdjson::dom::array(list.element)) {
        // Checked before every element, so a failure recorded on this reader during one call of
        // each stops the rest.
        if (!ok())
            return;
        each({element, list.texts}, index++);
    }
}

} // namespace relmap
