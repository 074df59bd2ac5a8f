/*
 * Parses one stored JSON record into a DiagramRecordFields in a single forward pass. Both Read
 * overloads end in ReadPadded, which trims the input, walks the root object and keeps the last
 * value of each known name as a Member, while CheckValue validates what stands under other names.
 * The Members are converted to Qt types only after the whole document has proved well formed, so a
 * syntax error is reported ahead of a wrong type. Their text views point into the thread's parser
 * buffers and must be copied before that thread parses another record. The output is assigned
 * last, so a failed read leaves it untouched.
 */
#include "storage/DiagramRecordReader.h"

#include <simdjson.h>

#include <cmath>
#include <limits>
#include <string>

namespace relmap {

namespace {

using namespace simdjson;

// simdjson loads its input in blocks and may read this far past the last byte, so the memory there
// must be readable.
const size_t kPaddingBytes = SIMDJSON_PADDING;

// A member as the last of its name left it (a record may name a member twice; the last one counts).
struct Member
{
    // Absent stands for a missing name and for a JSON null alike; the readers below then give an
    // empty text or 0.
    enum Form { Absent, Text, Number, Other } form = Absent;
    std::string_view text;
    double number = 0;
    // Tells which of the two number fields holds the value: integer when true, number when false.
    bool integral = false;
    int64_t integer = 0;
};

// The order must match the name tables in KeyOf and NameOf. kUnknown equals the count of keys, so
// it must not be used to index those tables or the Member array.
enum Key { kID, kImage, kName, kDetail, kLink, kCategory, kDiagramJson, kUserId, kUserName, kKeys, kUnknown = kKeys };

// The match is exact and case-sensitive: "id" is not "ID", so its value is only checked, not kept.
Key KeyOf(std::string_view key)
{
    static constexpr std::string_view names[kKeys] = {"ID",       "ImageBase64", "Name",   "Detail",  "Link",
                                                       "Category", "DiagramJson", "UserId", "UserName"};
    for (int i = 0; i < kKeys; ++i)
        if (key == names[i])
            return Key(i);
    return kUnknown;
}

const char *NameOf(Key key)
{
    // Plain C strings here, since QLatin1String in the error messages needs a terminating zero.
    // The key must be a real one, not kUnknown.
    static constexpr const char *names[kKeys] = {"ID",       "ImageBase64", "Name",   "Detail",  "Link",
                                                 "Category", "DiagramJson", "UserId", "UserName"};
    return names[key];
}

// A decoded string must be UTF-8 as the engine's reader gives it: simdjson lets a lone low surrogate
// escape through as bytes that are not.
bool DecodeString(ondemand::value &value, std::string_view *out)
{
    // get returns an error code, where nonzero means failure, hence the negation. The UTF-8 check
    // has to come second because it looks at the text with its escapes already resolved.
    return !value.get_string().get(*out) && validate_utf8(*out);
}

// Checks a value the app does not use as strictly as a full parse would.
bool CheckValue(ondemand::value value)
{
    ondemand::json_type type;
    // type() judges by the first character only and consumes nothing, so each branch still has to
    // read the value to prove it well formed.
    if (value.type().get(type))
        return false;
    switch (type) {
    case ondemand::json_type::object: {
        ondemand::object object;
        if (value.get_object().get(object))
            return false;
        for (auto field : object) {
            std::string_view key;
            ondemand::value member;
            // The parser only moves forward, so the key must be taken before the value. The
            // recursion then consumes the member entirely before the loop steps to the next one.
            if (field.error() || field.unescaped_key().get(key) || !validate_utf8(key) ||
                field.value().get(member) || !CheckValue(member))
                return false;
        }
        return true;
    }
    case ondemand::json_type::array: {
        ondemand::array array;
        if (value.get_array().get(array))
            return false;
        for (auto element : array) {
            ondemand::value item;
            if (element.get(item) || !CheckValue(item))
                return false;
        }
        return true;
    }
    case ondemand::json_type::string: {
        std::string_view text;
        return DecodeString(value, &text);
    }
    case ondemand::json_type::number: {
        double number;
        // Reading as a double accepts whole numbers beyond 64 bits but still refuses malformed
        // ones such as 01.
        return !value.get_double().get(number);
    }
    case ondemand::json_type::boolean: {
        bool flag;
        return !value.get_bool().get(flag);
    }
    case ondemand::json_type::null: {
        bool null = false;
        // The type was guessed from the letter n alone; both the error code and the flag are
        // tested so that a misspelled null is refused.
        return !value.is_null().get(null) && null;
    }
    }
    return false;
}

// Whether nothing but white space follows the root value.
bool AtEnd(ondemand::document &document)
{
    const char *at = nullptr;
    // The location is out of bounds only once every token is consumed, so the root must have been
    // read to its end first. After {} {} it still points at the second brace pair, and the result
    // is false.
    return document.current_location().get(at) == OUT_OF_BOUNDS;
}

// Reads the member's value; a wrong form is only an error if it is the last of its name.
bool ReadMember(Key key, ondemand::value value, bool withText, Member *out)
{
    // False means malformed JSON, not a wrong form. The Member is reset before the value is read,
    // so a later duplicate replaces an earlier one entirely: 5 followed by "a" leaves only the
    // text.
    ondemand::json_type type;
    if (value.type().get(type))
        return false;
    *out = Member();
    switch (type) {
    case ondemand::json_type::null: {
        bool null = false;
        return !value.is_null().get(null) && null;
    }
    case ondemand::json_type::string:
        // Set even when the text is skipped below, because ReadPadded checks the form of
        // DiagramJson in a summary read too.
        out->form = Member::Text;
        if (key == kDiagramJson && !withText) {
            // Skipped: its end is known from the structural index, its content is read when opened.
            ondemand::raw_json_string raw;
            return !value.get_raw_json_string().get(raw);
        }
        return DecodeString(value, &out->text);
    case ondemand::json_type::number: {
        out->form = Member::Number;
        ondemand::number number;
        // A failed get_number does not consume the value, so it can be read again as a double; a
        // malformed number fails both times.
        if (value.get_number().get(number)) {
            // Integers too large for 64 bits read as decimals, as the engine's reader takes them.
            return !value.get_double().get(out->number);
        }
        switch (number.get_number_type()) {
        case ondemand::number_type::signed_integer:
            out->integral = true;
            out->integer = number.get_int64();
            break;
        // simdjson uses this type only for values above the signed 64-bit range. The double may
        // lose low digits, but IntegerOf refuses such a size anyway.
        case ondemand::number_type::unsigned_integer:
            out->number = double(number.get_uint64());
            break;
        case ondemand::number_type::floating_point_number:
            out->number = number.get_double();
            break;
        }
        return true;
    }
    default:
        out->form = Member::Other;
        return CheckValue(value);
    }
}

// The UTF-8 of a text member ("" when absent); false for a member of another form.
bool TextBytes(const Member &member, Key key, std::string_view *out, QString *error)
{
    *out = {};
    if (member.form == Member::Absent)
        return true;
    if (member.form != Member::Text) {
        *error = QStringLiteral("The record member \"%1\" is not a text").arg(QLatin1String(NameOf(key)));
        return false;
    }
    *out = member.text;
    return true;
}

// Copies the text out of the parser's buffer, so the result outlives the next parse.
bool TextOf(const Member &member, Key key, QString *out, QString *error)
{
    std::string_view text;
    if (!TextBytes(member, key, &text, error))
        return false;
    *out = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return true;
}

bool BytesOf(const Member &member, Key key, QByteArray *out, QString *error)
{
    std::string_view text;
    if (!TextBytes(member, key, &text, error))
        return false;
    *out = QByteArray(text.data(), qsizetype(text.size()));
    return true;
}

// Accepts any spelling of a whole number in range: 4 arrives as integral, 4.0 as a double, and
// both give 4. 2.5 and 2147483648 are refused.
bool IntegerOf(const Member &member, Key key, int *out, QString *error)
{
    *out = 0;
    if (member.form == Member::Absent)
        return true;
    auto fail = [&](const char *form) {
        *error = QStringLiteral("The record member \"%1\" is not %2").arg(QLatin1String(NameOf(key)), QLatin1String(form));
        return false;
    };
    if (member.form != Member::Number)
        return fail("a number");
    if (member.integral) {
        if (member.integer < std::numeric_limits<int>::min() || member.integer > std::numeric_limits<int>::max())
            return fail("a 32-bit whole number");
        *out = int(member.integer);
        return true;
    }
    const double number = member.number;
    // The range must be tested before the cast, since converting an out-of-range double to int is
    // undefined.
    if (number != std::trunc(number) || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return fail("a 32-bit whole number");
    *out = int(number);
    return true;
}

// The caller guarantees kPaddingBytes readable bytes after the record. Trimming below moves the
// start forward or the end back, so that guarantee still holds for the shortened view.
bool ReadPadded(std::string_view record, bool withText, DiagramRecordFields *out, QString *error)
{
    static const QString notJson = QStringLiteral("The record is not valid JSON.");
    if (record.empty()) {
        *error = QStringLiteral("The record is empty or missing.");
        return false;
    }
    // The engine's reader passes over a byte order mark and ends at a zero byte.
    if (record.substr(0, 3) == "\xEF\xBB\xBF")
        record.remove_prefix(3);
    // Whatever follows the zero is ignored unchecked, so trailing garbage there does not spoil the
    // record.
    if (const size_t zero = record.find('\0'); zero != std::string_view::npos)
        record = record.substr(0, zero);
    bool blank = true;
    for (char c : record)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            blank = false;
            break;
        }
    // Also reached by a record that held only a byte order mark or began with a zero byte, which
    // the emptiness test above lets through.
    if (blank) {
        *error = notJson;
        return false;
    }
    // One parser per thread: it keeps its buffers between records.
    thread_local ondemand::parser parser;
    ondemand::document document;
    // This step only indexes the structure; errors inside values surface when they are read, which
    // is why each later access is checked.
    if (parser.iterate(padded_string_view(record.data(), record.size(), record.size() + kPaddingBytes)).get(document)) {
        *error = notJson;
        return false;
    }
    ondemand::json_type type;
    if (document.type().get(type)) {
        *error = notJson;
        return false;
    }
    if (type != ondemand::json_type::object) {
        // The root must still be valid JSON to say what it is.
        ondemand::value root;
        const bool scalar = type != ondemand::json_type::array;
        // Decides between two messages: [1] is valid JSON but not an object, while [1] x is not
        // valid JSON.
        bool valid = false;
        if (scalar) {
            // A scalar document cannot be taken as a value; its kind is enough to reject it.
            std::string_view text;
            double number;
            bool flag, null;
            switch (type) {
            case ondemand::json_type::string: valid = !document.get_string().get(text) && validate_utf8(text); break;
            case ondemand::json_type::number: valid = !document.get_double().get(number); break;
            case ondemand::json_type::boolean: valid = !document.get_bool().get(flag); break;
            case ondemand::json_type::null: valid = !document.is_null().get(null) && null; break;
            default: break;
            }
        } else {
            valid = !document.get_value().get(root) && CheckValue(root);
        }
        *error = valid && AtEnd(document) ? QStringLiteral("The record is not a JSON object") : notJson;
        return false;
    }
    Member members[kKeys];
    ondemand::object object;
    if (document.get_object().get(object)) {
        *error = notJson;
        return false;
    }
    for (auto field : object) {
        std::string_view name;
        ondemand::value value;
        if (field.error() || field.unescaped_key().get(name) || !validate_utf8(name) || field.value().get(value)) {
            *error = notJson;
            return false;
        }
        const Key key = KeyOf(name);
        // Unknown names are sorted out first, which keeps kUnknown from indexing past the end of
        // members.
        if (!(key == kUnknown ? CheckValue(value) : ReadMember(key, value, withText, &members[key]))) {
            *error = notJson;
            return false;
        }
    }
    // The loop stops at the closing brace, so text after the object is found only here.
    if (!AtEnd(document)) {
        *error = notJson;
        return false;
    }
    // Filled apart from the output so that a failure halfway changes nothing for the caller. When
    // several members are wrong, the order of the checks decides which one is named.
    DiagramRecordFields fields;
    QString problem;
    if (!TextOf(members[kID], kID, &fields.ID, &problem) ||
        !BytesOf(members[kImage], kImage, &fields.ImageBase64, &problem) ||
        !TextOf(members[kDetail], kDetail, &fields.Detail, &problem) ||
        !TextOf(members[kLink], kLink, &fields.Link, &problem) ||
        !IntegerOf(members[kCategory], kCategory, &fields.Category, &problem) ||
        !TextOf(members[kName], kName, &fields.Name, &problem)) {
        *error = problem;
        return false;
    }
    // In a summary read this is the only check of the form, and it makes both reads refuse the
    // same records.
    if (members[kDiagramJson].form != Member::Absent && members[kDiagramJson].form != Member::Text) {
        *error = QStringLiteral("The record member \"DiagramJson\" is not a text");
        return false;
    }
    if (withText && !TextOf(members[kDiagramJson], kDiagramJson, &fields.DiagramJson, &problem)) {
        *error = problem;
        return false;
    }
    if (!TextOf(members[kUserId], kUserId, &fields.UserId, &problem) ||
        !TextOf(members[kUserName], kUserName, &fields.UserName, &problem)) {
        *error = problem;
        return false;
    }
    *out = std::move(fields);
    return true;
}

} // namespace

const size_t DiagramRecordReader::kPadding = SIMDJSON_PADDING;

// Reads the caller's buffer in place; it need only stay valid during the call, as the results are
// copies.
bool DiagramRecordReader::Read(std::string_view record, bool withText, DiagramRecordFields *out, QString *error)
{
    return ReadPadded(record, withText, out, error);
}

bool DiagramRecordReader::Read(const QByteArray &record, bool withText, DiagramRecordFields *out, QString *error)
{
    std::string padded;
    padded.reserve(size_t(record.size()) + kPaddingBytes);
    // The padding is appended to the copy, but the view passed on keeps the original length, so
    // the zeros are not taken for part of the record.
    padded.assign(record.constData(), size_t(record.size()));
    padded.append(kPaddingBytes, '\0');
    return ReadPadded(std::string_view(padded.data(), size_t(record.size())), withText, out, error);
}

} // namespace relmap
