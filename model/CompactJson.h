#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace relmap {

// Compact JSON text, byte for byte what nlohmann's dump(-1) writes with invalid UTF-8 replaced, in a
// fraction of its time: a diagram text is mostly long Base64 pictures, and a stored record carries a
// whole diagram text as one string, which nlohmann's serializer decodes character by character.
// Strings are copied in runs that need no escape; numbers are still formatted by nlohmann.
class CompactJson
{
public:
    CompactJson();
    ~CompactJson();
    CompactJson(const CompactJson &) = delete;
    CompactJson &operator=(const CompactJson &) = delete;

    static std::string Write(const nlohmann::ordered_json &value);

    // Writing as a stream, for records written without building a document first. A member of an
    // object is its Key() followed by one value (or a nested object or array).
    void BeginObject();
    void EndObject();
    void BeginArray();
    void EndArray();
    void Key(std::string_view key);
    void String(std::string_view utf8);
    void Number(double value);
    void Integer(long long value);
    void Flag(bool value);
    void Value(const nlohmann::ordered_json &value);

    std::string &text() { return m_out; }

private:
    void separate();
    void string(std::string_view s);

    std::string m_out;
    class Scalars;
    std::unique_ptr<Scalars> m_scalars;
    std::string m_nesting; // per open object or array: 1 when a value is written in it
    bool m_afterKey = false;
};

} // namespace relmap
