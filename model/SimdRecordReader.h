#pragma once

#include "model/JsonRecordReader.h"

#include <simdjson.h>

#include <string_view>
#include <unordered_map>

namespace relmap {

// Equal long texts of one document read as one shared QString: a diagram's photos repeat, and
// the pictures decoded ahead are then found by where their text is, not by comparing it.
class SharedTexts
{
public:
    QString get(std::string_view utf8);

private:
    std::unordered_map<std::string_view, QString> m_texts;
};

// A value of simdjson's parsed document, with the texts its document shares.
struct SimdValue
{
    simdjson::dom::element element;
    SharedTexts *texts = nullptr;
};

// JsonRecordReader's reads over simdjson's parsed document: the same values and the same messages,
// for a text that both parsers accept. A member named twice counts by its last value, as nlohmann's
// tree keeps it.
class SimdRecordReader : public RecordFieldReader<SimdRecordReader>
{
public:
    using Json = SimdValue;

    SimdRecordReader(Json object, QString where);
    static bool IsObject(const Json &value) { return value.element.is_object(); }

    void text(const char *key, QString &out);
    void integer(const char *key, int &out);
    void decimal(const char *key, float &out);
    void flag(const char *key, bool &out);
    void texts(const char *key, QStringList &out);

    void objects(const char *key, const std::function<void(const Json &, int)> &each);
    // The member when it is there and not null, whatever its form; the value stays valid until the
    // next call.
    const Json *member(const char *key);

private:
    Json m_object;
    Json m_member;
};

} // namespace relmap
