/*
 * Decodes a diagram's picture texts up front on several threads, so that Take mostly just looks
 * results up. Equal texts share one result, found by the string's address and length or else by
 * its content.
 */
#include "model/DecodedPictures.h"

#include "model/JsonHelper.h"

#include <QThread>

#include <algorithm>
#include <atomic>
#include <thread>

namespace relmap {

namespace {
constexpr int kMostThreads = 8;
}

DecodedPictures::DecodedPictures(const MyDiagram &diagram)
{
    std::vector<const QString *> texts;
    const auto add = [&](const QString &text) {
        // The address is a cheap key that spares hashing a long text, but it holds only while the
        // diagram's strings stay alive and unchanged.
        const Place place{text.constData(), text.size()};
        if (text.isEmpty() || m_byData.contains(place))
            return;
        const auto it = m_index.constFind(text);
        if (it != m_index.constEnd()) {
            m_byData.insert(place, *it);
            return;
        }
        m_index.insert(text, qsizetype(texts.size()));
        m_byData.insert(place, qsizetype(texts.size()));
        texts.push_back(&text);
    };
    add(diagram.Config.BackgroundBase64);
    for (const MyPerson &p : diagram.Persons)
        add(p.PictureBase64);
    for (const MyRelation &r : diagram.Relations)
        add(r.PictureBase64);
    for (const MyGroup &g : diagram.Groups)
        add(g.PictureBase64);

    // Sized before the threads start, so no element moves while they write.
    m_results.resize(texts.size());
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        // The atomic counter hands each index to one thread, so no two write the same result.
        for (size_t i = next++; i < texts.size(); i = next++) {
            Result &r = m_results[i];
            JsonHelper::Base64StringToPicture(*texts[i], &r.picture, &r.error);
        }
    };
    // The calling thread works too: 3 texts on 12 cores give 3 threads, 2 of them in the pool.
    // Without texts none is started.
    const int threads = std::min({int(texts.size()), std::max(1, QThread::idealThreadCount()), kMostThreads});
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
}

bool DecodedPictures::Take(const QString &text, TexturePtr *picture, QString *error) const
{
    qsizetype index = -1;
    if (const auto byData = m_byData.constFind(Place{text.constData(), text.size()});
        byData != m_byData.constEnd())
        index = *byData;
    else if (const auto it = m_index.constFind(text); it != m_index.constEnd())
        index = *it;
    // A text the diagram did not hold, or an empty one, is decoded here instead.
    if (index < 0)
        return JsonHelper::Base64StringToPicture(text, picture, error);
    const Result &r = m_results[size_t(index)];
    *picture = r.picture;
    if (!r.picture && error)
        *error = r.error;
    return r.picture != nullptr;
}

} // namespace relmap
