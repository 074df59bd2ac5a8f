/*
 * Adds up the stored size of a user's own branch and gallery entries, and compares the sums before
 * and after a write.
 */
#include "backend/StorageQuota.h"

namespace relmap::backend {

std::int64_t StorageQuota::galleryUsage(const NodePtr &root, const std::string &uid)
{
    const NodePtr summaries = root ? root->child("global_diagram_summaries") : nullptr;
    if (!summaries)
        return 0;
    const NodePtr texts = root->child("global_diagram_jsons");
    std::lock_guard lock(m_mutex);
    for (const Tally &tally : m_tallies) {
        // Comparing pointers is enough to spot an unchanged gallery, since TreeNode::replaced
        // shares the subtrees it does not touch. The tally holds the nodes, so their addresses
        // cannot be reused meanwhile.
        if (tally.summaries == summaries && tally.texts == texts) {
            const auto it = tally.byOwner.find(uid);
            return it == tally.byOwner.end() ? 0 : it->second;
        }
    }
    Tally &tally = m_tallies[m_next];
    m_next = (m_next + 1) % m_tallies.size();
    tally = Tally{summaries, texts, {}};
    for (const auto &[id, summary] : summaries->children()) {
        const NodePtr owner = summary->child("UserId");
        if (owner && owner->isLeaf() && owner->value().is_string())
            tally.byOwner[owner->value().get<std::string>()] += std::int64_t(
                TreeNode::bytesOf(summary) + (texts ? TreeNode::bytesOf(texts->child(id)) : 0));
    }
    const auto it = tally.byOwner.find(uid);
    return it == tally.byOwner.end() ? 0 : it->second;
}

std::int64_t StorageQuota::usage(const NodePtr &root, const std::string &uid)
{
    const std::string keys[] = {"users", uid};
    return std::int64_t(TreeNode::bytesOf(TreeNode::at(root, keys))) + galleryUsage(root, uid);
}

bool StorageQuota::allows(const NodePtr &before, const NodePtr &after, const std::string &uid)
{
    const std::int64_t used = usage(after, uid);
    // With a quota of 100, going from 130 to 120 passes although still over, while 130 to 140 is
    // refused. The old tree is measured only when the new one exceeds the quota.
    return used <= m_quota || used <= usage(before, uid);
}

} // namespace relmap::backend
