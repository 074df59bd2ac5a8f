#pragma once

#include <functional>
#include <vector>

namespace relmap {

// The result event of a picker. A caller removes every listener and attaches its own right before it
// opens the picker (Listen), so only the latest caller is answered.
template <typename T> class PickerEvent
{
public:
    using Handler = std::function<void(const T &)>;

    void AddListener(Handler handler)
    {
        if (handler)
            m_handlers.push_back(std::move(handler));
    }
    void RemoveAllListeners() { m_handlers.clear(); }
    void Listen(Handler handler)
    {
        RemoveAllListeners();
        AddListener(std::move(handler));
    }
    int listenerCount() const { return int(m_handlers.size()); }

    void Invoke(const T &value) const
    {
        // A handler may close the dialog that owns this event.
        const auto handlers = m_handlers;
        for (const Handler &h : handlers)
            h(value);
    }

private:
    std::vector<Handler> m_handlers;
};

} // namespace relmap
