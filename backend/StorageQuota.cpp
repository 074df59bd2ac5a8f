#include "backend/StorageQuota.h"

namespace relmap::backend {

std::int64_t StorageQuota::usage(const NodePtr &root, const std::string &uid)
{
    const std::string keys[] = {"users", uid};
    std::size_t bytes = TreeNode::bytesOf(TreeNode::at(root, keys));
    const NodePtr summaries = root ? root->child("global_diagram_summaries") : nullptr;
    if (!summaries)
        return std::int64_t(bytes);
    const NodePtr texts = root->child("global_diagram_jsons");
    for (const auto &[id, summary] : summaries->children()) {
        const NodePtr owner = summary->child("UserId");
        if (owner && owner->isLeaf() && owner->value().is_string() &&
            owner->value().get_ref<const std::string &>() == uid)
            bytes += TreeNode::bytesOf(summary) + (texts ? TreeNode::bytesOf(texts->child(id)) : 0);
    }
    return std::int64_t(bytes);
}

bool StorageQuota::allows(const NodePtr &before, const NodePtr &after, const std::string &uid,
                          std::int64_t quota)
{
    const std::int64_t used = usage(after, uid);
    return used <= quota || used <= usage(before, uid);
}

} // namespace relmap::backend
