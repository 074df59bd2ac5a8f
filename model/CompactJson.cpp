/*
 * Writes JSON in one pass into a single string. Keys, values and opening brackets go through
 * separate(), which decides on the comma from the stack of open containers and the after-key flag.
 * Strings are scanned and copied here, while numbers go to nlohmann's serializer, which appends to
 * the same string. Write() drives the same calls from a finished document. Nothing checks the call
 * order: each Begin needs its End, and each member of an object needs its Key first.
 */
#include "model/CompactJson.h"

namespace relmap {

namespace {

using Json = nlohmann::ordered_json;

// The length of the well-formed UTF-8 sequence at p (as nlohmann's decoder accepts it), 0 if none.
size_t Utf8Length(const unsigned char *p, const unsigned char *end)
{
    // Tests one continuation byte, bounds first so that a cut-off sequence is never read past its
    // end. Some lead bytes narrow the range of the second byte.
    const auto follows = [&](size_t i, unsigned char low = 0x80, unsigned char high = 0xBF) {
        return p + i < end && p[i] >= low && p[i] <= high;
    };
    const unsigned char c = p[0];
    if (c >= 0xC2 && c <= 0xDF)
        return follows(1) ? 2 : 0;
    // A second byte below A0 would be an overlong form of a character under U+0800. F0 has the
    // same kind of lower limit below.
    if (c == 0xE0)
        return follows(1, 0xA0) && follows(2) ? 3 : 0;
    // ED A0 80 would be U+D800, a surrogate, so the second byte stops at 9F. E0 and ED must be
    // tested before the general range that includes them.
    if (c == 0xED)
        return follows(1, 0x80, 0x9F) && follows(2) ? 3 : 0;
    if (c >= 0xE1 && c <= 0xEF)
        return follows(1) && follows(2) ? 3 : 0;
    if (c == 0xF0)
        return follows(1, 0x90) && follows(2) && follows(3) ? 4 : 0;
    if (c >= 0xF1 && c <= 0xF3)
        return follows(1) && follows(2) && follows(3) ? 4 : 0;
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (c == 0xF4)
        return follows(1, 0x80, 0x8F) && follows(2) && follows(3) ? 4 : 0;
    return 0;
}

void Escape(std::string &out, unsigned char c)
{
    switch (c) {
    case '\b':
        out += "\\b";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\n':
        out += "\\n";
        return;
    case '\f':
        out += "\\f";
        return;
    case '\r':
        out += "\\r";
        return;
    case '"':
        out += "\\\"";
        return;
    case '\\':
        out += "\\\\";
        return;
    default: {
        static const char hex[] = "0123456789abcdef";
        const char code[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
        out.append(code, sizeof code);
    }
    }
}

// Members, strings and numbers only; the pictures' Base64 dominates a diagram's text.
size_t Estimate(const Json &v)
{
    // Used only to reserve memory, so a wrong guess costs a reallocation or some spare space,
    // never wrong text. The 4 per member covers two quotes, colon and comma: {"ab":"cd"} is
    // counted as 12 for its 11 characters.
    switch (v.type()) {
    case Json::value_t::object: {
        size_t n = 2;
        for (auto it = v.begin(); it != v.end(); ++it)
            n += it.key().size() + 4 + Estimate(it.value());
        return n;
    }
    case Json::value_t::array: {
        size_t n = 2;
        for (const Json &element : v)
            n += Estimate(element) + 1;
        return n;
    }
    case Json::value_t::string:
        return v.get_ref<const std::string &>().size() + 2;
    default:
        return 8;
    }
}

} // namespace

// Numbers, flags and null in nlohmann's own forms (64.0, 0.3333333432674408), written straight into
// the text.
class CompactJson::Scalars
{
public:
    // The adapter keeps a reference to the string, so the string must outlive this object; m_out
    // is declared before m_scalars for that reason.
    explicit Scalars(std::string &out)
        : m_serializer(nlohmann::detail::output_adapter<char>(out), ' ', Json::error_handler_t::replace)
    {
    }
    void dump(const Json &value) { m_serializer.dump(value, false, false, 0); }

private:
    nlohmann::detail::serializer<Json> m_serializer;
};

CompactJson::CompactJson() : m_scalars(std::make_unique<Scalars>(m_out)) {}

// Defined here because the unique_ptr needs the complete Scalars type to delete it.
CompactJson::~CompactJson() = default;

std::string CompactJson::Write(const nlohmann::ordered_json &value)
{
    CompactJson json;
    const size_t estimate = Estimate(value);
    json.m_out.reserve(estimate + estimate / 16);
    json.Value(value);
    // A member is not moved out implicitly on return; without std::move the whole text would be
    // copied.
    return std::move(json.m_out);
}

void CompactJson::separate()
{
    // The value after a key takes no comma, since the key has already dealt with it. In
    // {"a":1,"b":2} the first Key finds 0 on the stack and sets it to 1, and the second finds 1
    // and writes the comma.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_nesting.empty()) {
        if (m_nesting.back())
            m_out += ',';
        m_nesting.back() = 1;
    }
}

void CompactJson::BeginObject()
{
    separate();
    m_out += '{';
    // Pushed after separate(), so that the comma is decided by the parent and not by the new,
    // still empty container.
    m_nesting.push_back(0);
}

void CompactJson::EndObject()
{
    m_nesting.pop_back();
    m_out += '}';
}

void CompactJson::BeginArray()
{
    separate();
    m_out += '[';
    m_nesting.push_back(0);
}

void CompactJson::EndArray()
{
    m_nesting.pop_back();
    m_out += ']';
}

void CompactJson::Key(std::string_view key)
{
    separate();
    // The private string() is used because String() would call separate() a second time and put a
    // comma before the key.
    string(key);
    m_out += ':';
    m_afterKey = true;
}

void CompactJson::String(std::string_view utf8)
{
    separate();
    string(utf8);
}

void CompactJson::Number(double value)
{
    separate();
    // NaN and infinity come out as null, as nlohmann's serializer writes them.
    m_scalars->dump(Json(value));
}

void CompactJson::Integer(long long value)
{
    separate();
    m_scalars->dump(Json(value));
}

void CompactJson::Flag(bool value)
{
    separate();
    m_out += value ? "true" : "false";
}

void CompactJson::Value(const nlohmann::ordered_json &value)
{
    switch (value.type()) {
    case Json::value_t::object:
        BeginObject();
        for (auto it = value.begin(); it != value.end(); ++it) {
            Key(it.key());
            Value(it.value());
        }
        EndObject();
        return;
    case Json::value_t::array:
        BeginArray();
        for (const Json &element : value)
            Value(element);
        EndArray();
        return;
    case Json::value_t::string:
        String(value.get_ref<const std::string &>());
        return;
    default:
        separate();
        m_scalars->dump(value);
    }
}

void CompactJson::string(std::string_view s)
{
    const size_t start = m_out.size();
    m_out += '"';
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const auto *end = p + s.size();
    // Start of the bytes scanned but not yet copied; multi-byte characters simply stay in the run.
    const auto *run = p;
    while (p < end) {
        const unsigned char c = *p;
        if (c >= 0x80) {
            const size_t n = Utf8Length(p, end);
            if (n == 0) {
                // Broken UTF-8 is rare: nlohmann writes that string, with its replacements.
                m_out.resize(start);
                // The text was first cut back to where this string began, since the serializer
                // writes its own quotes.
                m_scalars->dump(Json(std::string(s)));
                return;
            }
            p += n;
        } else if (c < 0x20 || c == '"' || c == '\\') {
            m_out.append(reinterpret_cast<const char *>(run), size_t(p - run));
            Escape(m_out, c);
            run = ++p;
        } else {
            ++p;
        }
    }
    m_out.append(reinterpret_cast<const char *>(run), size_t(end - run));
    m_out += '"';
}

} // namespace relmap
