/*
 * Keeps a thumbnail either as a ready texture or as Base64 text decoded on demand, in a state
 * shared by its copies. For text, texture() revives the last decoded picture through a weak
 * pointer or decodes it again, then hands it to one process-wide cache that holds strong
 * references to the latest ones. A decoded picture is therefore freed once neither the cache nor a
 * user holds it.
 */
#include "model/DiagramPicture.h"

#include <QLoggingCategory>

#include <list>
#include <mutex>
#include <unordered_map>

namespace relmap {

// Either texture or base64 is set at creation and neither changes later, so both are read without
// the lock. The mutex guards only decoded.
struct DiagramPicture::State
{
    TexturePtr texture; // held as it is
    QString base64;     // or decoded from this when drawn
    std::mutex mutex;
    std::weak_ptr<const Texture2D> decoded;
};

namespace {

qint64 bytesOf(const Texture2D &t)
{
    return t.image().sizeInBytes();
}

// The latest decoded pictures, newest first, up to a budget of pixel bytes.
class RecentPictures
{
public:
    void Keep(const TexturePtr &texture)
    {
        std::lock_guard lock(m_mutex);
        if (const auto it = m_where.find(texture.get()); it != m_where.end()) {
            // Splicing moves the node without invalidating its iterator, so m_where stays correct.
            m_order.splice(m_order.begin(), m_order, it->second);
            return;
        }
        m_order.push_front(texture);
        m_where[texture.get()] = m_order.begin();
        m_bytes += bytesOf(*texture);
        trim();
    }
    void SetBudget(qint64 bytes)
    {
        std::lock_guard lock(m_mutex);
        m_budget = bytes;
        trim();
    }
    void Clear()
    {
        std::lock_guard lock(m_mutex);
        m_order.clear();
        m_where.clear();
        m_bytes = 0;
    }

private:
    void trim()
    {
        // At 4 bytes a pixel a 256 by 256 picture takes 256 KiB, so 128 fit in the default budget.
        // A picture larger than the whole budget is dropped at once and lives on only through its
        // caller.
        while (m_bytes > m_budget && !m_order.empty()) {
            // The size and the map key are read from the texture, so they come before pop_back,
            // which may free it.
            m_bytes -= bytesOf(*m_order.back());
            m_where.erase(m_order.back().get());
            m_order.pop_back();
        }
    }

    std::mutex m_mutex;
    std::list<TexturePtr> m_order;
    std::unordered_map<const Texture2D *, std::list<TexturePtr>::iterator> m_where;
    qint64 m_bytes = 0;
    qint64 m_budget = DiagramPicture::kDefaultCacheBytes;
};

RecentPictures &recent()
{
    static RecentPictures pictures;
    return pictures;
}

} // namespace

DiagramPicture::DiagramPicture(TexturePtr texture)
{
    if (!texture)
        return;
    m_state = std::make_shared<State>();
    m_state->texture = std::move(texture);
}

DiagramPicture DiagramPicture::FromPngBase64(QString text)
{
    DiagramPicture picture;
    if (text.isEmpty())
        return picture;
    picture.m_state = std::make_shared<State>();
    picture.m_state->base64 = std::move(text);
    return picture;
}

TexturePtr DiagramPicture::texture() const
{
    if (!m_state)
        return nullptr;
    if (m_state->texture)
        return m_state->texture;
    TexturePtr decoded;
    {
        // Held while decoding, so that two threads asking for the same picture do not both decode
        // it.
        std::lock_guard lock(m_state->mutex);
        decoded = m_state->decoded.lock();
        if (!decoded) {
            QString error;
            decoded = Texture2D::DecodeBase64(m_state->base64, &error);
            if (!decoded) {
                qWarning().noquote() << "A diagram picture cannot be decoded:" << error;
                return nullptr;
            }
            m_state->decoded = decoded;
        }
    }
    // Also called for a picture that was still alive, to make it the newest. The state's lock is
    // released by now, so the two locks are never held together.
    recent().Keep(decoded);
    return decoded;
}

QString DiagramPicture::PngBase64() const
{
    if (!m_state)
        return {};
    return m_state->texture ? m_state->texture->PngBase64() : m_state->base64;
}

bool DiagramPicture::isDecoded() const
{
    if (!m_state)
        return false;
    if (m_state->texture)
        return true;
    std::lock_guard lock(m_state->mutex);
    return !m_state->decoded.expired();
}

bool operator==(const DiagramPicture &a, const DiagramPicture &b)
{
    // Text pictures are equal only when they share a state; the same text loaded twice compares as
    // different.
    if (a.m_state == b.m_state)
        return true;
    return a.m_state && b.m_state && a.m_state->texture && a.m_state->texture == b.m_state->texture;
}

void DiagramPicture::SetCacheBytes(qint64 bytes)
{
    recent().SetBudget(bytes);
}

void DiagramPicture::ClearCache()
{
    recent().Clear();
}

} // namespace relmap
