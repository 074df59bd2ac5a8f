#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <utility>

namespace relmap {

// A text that may still be in the store: a loaded list holds each diagram text this way and reads
// it on first use, so a list of hundreds of large diagrams holds none of them until one is opened.
// It reads as a QString wherever one is taken; a text that cannot be read reads as "" and says so
// through failed(), and its error stays for whoever asks.
class StoredText
{
public:
    // Reads the text; false with a message when it cannot be read.
    using Reader = std::function<bool(QString *text, QString *error)>;

    StoredText() = default;
    StoredText(QString text) : m_text(std::move(text)), m_loaded(true) {}
    StoredText(const char *text) : StoredText(QString::fromUtf8(text)) {}
    // A text left in the store, read through reader when first needed; it counts as stored.
    static StoredText Deferred(Reader reader);

    StoredText &operator=(QString text);
    StoredText &operator=(const char *text) { return *this = QString::fromUtf8(text); }

    // The text, read now when it is still in the store ("" when it cannot be read).
    const QString &text() const;
    operator const QString &() const { return text(); }
    QByteArray toUtf8() const { return text().toUtf8(); }
    std::string toStdString() const { return text().toStdString(); }
    bool isEmpty() const { return text().isEmpty(); }
    qsizetype size() const { return text().size(); }
    template <typename... Args> bool contains(Args &&...args) const
    {
        return text().contains(std::forward<Args>(args)...);
    }
    template <typename... Args> QString left(Args &&...args) const { return text().left(std::forward<Args>(args)...); }

    // Reads it now; false (with the reason) when it cannot be read.
    bool Load(QString *error = nullptr) const;
    bool isLoaded() const { return m_loaded; }
    bool failed() const { return m_loaded && !m_error.isEmpty(); }
    QString error() const { return m_error; }

    // Whether it is still what the store holds: read from there, or marked after being written,
    // and not assigned since.
    bool isStored() const { return m_stored; }
    void MarkStored() { m_stored = true; }
    // Keeps the text in memory and makes it the entry's own, no longer tied to where it was read.
    void Detach();

    friend bool operator==(const StoredText &a, const StoredText &b) { return a.text() == b.text(); }
    friend bool operator==(const StoredText &a, const QString &b) { return a.text() == b; }

private:
    std::shared_ptr<const Reader> m_reader;
    mutable QString m_text;
    mutable QString m_error;
    mutable bool m_loaded = true;
    bool m_stored = false;
};

} // namespace relmap
