/*
 * Keeps a text either in memory or behind a reader that runs at most once, on first use, and
 * remembers the text or the error.
 */
#include "model/StoredText.h"

namespace relmap {

StoredText StoredText::Deferred(Reader reader)
{
    StoredText stored;
    stored.m_reader = std::make_shared<const Reader>(std::move(reader));
    stored.m_loaded = false;
    stored.m_stored = true;
    return stored;
}

StoredText &StoredText::operator=(QString text)
{
    // Drops the pending reader, so the old text is never read over the new one.
    m_reader.reset();
    m_text = std::move(text);
    m_error.clear();
    m_loaded = true;
    m_stored = false;
    return *this;
}

const QString &StoredText::text() const
{
    Load();
    return m_text;
}

bool StoredText::Load(QString *error) const
{
    if (!m_loaded) {
        // Set before the reader runs, so a failed read is not tried again.
        m_loaded = true;
        QString text, problem;
        if ((*m_reader)(&text, &problem)) {
            m_text = std::move(text);
        } else {
            // A reader that fails without saying why must still read as failed.
            m_error = problem.isEmpty() ? QStringLiteral("The text cannot be read.") : problem;
        }
    }
    if (!m_error.isEmpty() && error)
        *error = m_error;
    return m_error.isEmpty();
}

void StoredText::Detach()
{
    // Load() calls through m_reader, so it must precede the reset.
    Load();
    m_reader.reset();
    m_stored = false;
}

} // namespace relmap
