#pragma once

#include "core/Color.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <type_traits>

namespace relmap {

// What the record readers share: the first error, kept with the record's place, and the checks that
// turn a number of the text into a record field.
class RecordReaderBase
{
public:
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Records a failure at this record (message prefixed with its place) or one of a nested record.
    void fail(const QString &message);
    void adoptError(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
    }

protected:
    explicit RecordReaderBase(QString where) : m_where(std::move(where)) {}

    // A number as the text wrote it: a whole number, unsigned past the signed range, or a decimal.
    struct Number
    {
        enum Form { Signed, Unsigned, Decimal } form = Signed;
        std::int64_t whole = 0;
        std::uint64_t large = 0;
        double decimal = 0;
    };
    void wholeNumber(const char *key, const Number &number, int &out);
    void singlePrecision(const char *key, double number, float &out);
    void wrongForm(const char *key, const char *form);
    // The place of a colour member's channels in messages.
    QString channelsWhere(const char *key) const;

    QString m_where;
    QString m_error;
};

// The reads both record readers make from their own: Derived has member(key), decimal() and
// integer(), and IsObject(value).
template <typename Derived> class RecordFieldReader : public RecordReaderBase
{
public:
    template <typename Enum>
    requires std::is_enum_v<Enum>
    void enumeration(const char *key, Enum &out)
    {
        int value = 0;
        self().integer(key, value);
        out = Enum(value);
    }

    void color(const char *key, Color &out)
    {
        out = Color::clear();
        const auto *value = self().member(key);
        if (!value)
            return;
        if (!Derived::IsObject(*value))
            return wrongForm(key, "a colour object");
        Derived channels(*value, channelsWhere(key));
        channels.decimal("r", out.r);
        channels.decimal("g", out.g);
        channels.decimal("b", out.b);
        channels.decimal("a", out.a);
        if (!channels.ok())
            m_error = channels.error();
    }

protected:
    using RecordReaderBase::RecordReaderBase;

private:
    Derived &self() { return static_cast<Derived &>(*this); }
};

// Reads the members of one JSON object into plain record fields the way the engine's record reader
// does: by name, absent (or null) members at the zero value of their form, unknown members ignored.
// A member of the wrong form is an error; the first error is kept and later reads do nothing, so a
// caller reads all fields and checks ok() once.
class JsonRecordReader : public RecordFieldReader<JsonRecordReader>
{
public:
    using Json = nlohmann::ordered_json;

    // where names the record in messages ("person 3").
    JsonRecordReader(const Json &object, QString where);
    static bool IsObject(const Json &value) { return value.is_object(); }

    void text(const char *key, QString &out);
    void integer(const char *key, int &out);
    void decimal(const char *key, float &out);
    void flag(const char *key, bool &out);
    void texts(const char *key, QStringList &out);

    // Calls each(element object, index) for each member of an array of objects; absent means none.
    void objects(const char *key, const std::function<void(const Json &, int)> &each);
    // The member when it is there and not null, whatever its form.
    const Json *member(const char *key);

private:
    const Json &m_object;
};

// Writing helpers for the same forms.
namespace JsonForms {
// A single-precision value widened to double: the shortest text that reads back to it (64.0,
// 0.3333333432674408).
inline nlohmann::ordered_json Decimal(float value)
{
    return double(value);
}
nlohmann::ordered_json ColorObject(const Color &color);
inline nlohmann::ordered_json Text(const QString &text)
{
    return text.toStdString();
}
nlohmann::ordered_json TextList(const QStringList &texts);
// Compact, UTF-8 as it is.
QString Dump(const nlohmann::ordered_json &json);
} // namespace JsonForms

} // namespace relmap
