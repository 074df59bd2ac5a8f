/*
 * Holds the database as a tree of shared nodes, where a leaf carries a scalar and a branch a map
 * of named children. Null is stored as no node at all, and a branch left without children vanishes
 * too. A write builds new branches along its path through replaced() and shares the rest, so the
 * old root still shows the old data. Each node carries a size estimate, summed from its children
 * when it is built. Arrays are kept as branches with number keys and become arrays again on
 * output.
 */
#include "backend/TreeNode.h"

#include <optional>

namespace relmap::backend {

namespace {

// Canonical non-negative integer keys only ("0", "12", not "012"); small enough for an index.
std::optional<std::size_t> arrayIndex(const std::string &key)
{
    // Nine digits at most keep the value below 1,000,000,000, so the sum cannot overflow even 32
    // bits.
    if (key.empty() || key.size() > 9 || (key.size() > 1 && key[0] == '0'))
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : key) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + std::size_t(c - '0');
    }
    return value;
}

// The largest index when every key is one and they fill more than half of the slots.
std::optional<std::size_t> arrayLength(const TreeNode::Children &children)
{
    std::size_t maxIndex = 0;
    for (const auto &entry : children) {
        const auto index = arrayIndex(entry.first);
        if (!index)
            return std::nullopt;
        maxIndex = std::max(maxIndex, *index);
    }
    // Keys 0, 1 and 3 give 3 < 6, so an array of length 4 with null at 2. A lone key 5 gives 5 >=
    // 2 and stays an object. No children gives 0 >= 0, so no array.
    if (maxIndex >= 2 * children.size())
        return std::nullopt;
    return maxIndex + 1;
}

void writeScalar(const nlohmann::json &value, std::string &out)
{
    // Invalid UTF-8 is replaced in the output; the default handler would throw. Keys are written
    // through here too, which gets them quoted and escaped.
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

NodePtr TreeNode::makeLeaf(nlohmann::json scalar)
{
    if (scalar.is_null())
        return nullptr;
    auto node = std::make_shared<TreeNode>();
    // Text counts its length plus two quotes, so "abc" is 5; other scalars count a flat 8. Measure
    // before the move below empties the value.
    node->m_bytes = scalar.is_string() ? scalar.get_ref<const std::string &>().size() + 2 : 8;
    node->m_value = std::move(scalar);
    return node;
}

NodePtr TreeNode::makeStoredLeaf(const LeafSource &source, std::int64_t row, std::size_t bytes)
{
    auto node = std::make_shared<TreeNode>();
    // Only the address is kept, so the source must outlive the node. The size is taken as given
    // and enters the parents' sums.
    node->m_source = &source;
    node->m_row = row;
    node->m_bytes = bytes;
    return node;
}

NodePtr TreeNode::makeBranch(Children children)
{
    // Dropping null entries here is what makes writing null a deletion.
    std::erase_if(children, [](const auto &entry) { return entry.second == nullptr; });
    if (children.empty())
        return nullptr;
    auto node = std::make_shared<TreeNode>();
    node->m_bytes = 2;
    // The 4 stands for two quotes, a colon and a comma: {"a":"xy"} counts 2 + 1 + 4 + 4 = 11.
    for (const auto &[key, child] : children)
        node->m_bytes += key.size() + 4 + child->m_bytes;
    node->m_children = std::move(children);
    return node;
}

NodePtr TreeNode::fromJson(const nlohmann::json &value)
{
    if (value.is_object()) {
        Children children;
        for (const auto &[key, item] : value.items()) {
            if (NodePtr node = fromJson(item))
                children.emplace(key, std::move(node));
        }
        return makeBranch(std::move(children));
    }
    if (value.is_array()) {
        Children children;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Null items leave gaps: ["a", null, "c"] becomes keys 0 and 2, and toJson() gives
            // back the same three items.
            if (NodePtr node = fromJson(value[i]))
                children.emplace(std::to_string(i), std::move(node));
        }
        return makeBranch(std::move(children));
    }
    return makeLeaf(value);
}

NodePtr TreeNode::child(const std::string &key) const
{
    const auto it = m_children.find(key);
    return it == m_children.end() ? nullptr : it->second;
}

nlohmann::json TreeNode::toJson(const NodePtr &node)
{
    if (!node)
        return nullptr;
    if (node->isLeaf())
        return node->value();
    if (const auto length = arrayLength(node->m_children)) {
        nlohmann::json array = nlohmann::json::array();
        for (std::size_t i = 0; i < *length; ++i)
            array.push_back(toJson(node->child(std::to_string(i))));
        return array;
    }
    nlohmann::json object = nlohmann::json::object();
    for (const auto &[key, child] : node->m_children)
        object[key] = toJson(child);
    return object;
}

// Appends the text directly, without building a JSON value first. It must choose between array and
// object as toJson() does, so both ask arrayLength().
void TreeNode::write(const NodePtr &node, std::string &out)
{
    if (!node) {
        out += "null";
        return;
    }
    if (node->isLeaf()) {
        writeScalar(node->value(), out);
        return;
    }
    if (const auto length = arrayLength(node->m_children)) {
        out += '[';
        for (std::size_t i = 0; i < *length; ++i) {
            if (i)
                out += ',';
            write(node->child(std::to_string(i)), out);
        }
        out += ']';
        return;
    }
    out += '{';
    bool first = true;
    for (const auto &[key, child] : node->m_children) {
        if (!first)
            out += ',';
        first = false;
        writeScalar(key, out);
        out += ':';
        write(child, out);
    }
    out += '}';
}

nlohmann::json TreeNode::toShallowJson(const NodePtr &node)
{
    if (!node)
        return nullptr;
    if (node->isLeaf())
        return node->value();
    nlohmann::json object = nlohmann::json::object();
    // Child branches show as true, and number keys stay an object here. No child is null, since
    // makeBranch() removed those.
    for (const auto &[key, child] : node->m_children)
        object[key] = child->isLeaf() ? child->value() : nlohmann::json(true);
    return object;
}

NodePtr TreeNode::at(const NodePtr &root, std::span<const std::string> path)
{
    NodePtr node = root;
    for (const auto &key : path) {
        if (!node)
            return nullptr;
        node = node->child(key);
    }
    return node;
}

// Copies the child map of each branch on the path, but only the pointers in it, so siblings are
// shared and the old tree is untouched. Missing branches are created on the way down.
NodePtr TreeNode::replaced(const NodePtr &root, std::span<const std::string> path, const NodePtr &value)
{
    if (path.empty())
        return value;
    Children children;
    NodePtr current;
    if (root) {
        children = root->m_children; // a leaf has none: writing below a leaf replaces it
        current = root->child(path.front());
    }
    children[path.front()] = replaced(current, path.subspan(1), value);
    // If the value is null and was the only child, this returns null, and the caller one level up
    // drops that key in turn. Deleting a/b can thus remove a as well.
    return makeBranch(std::move(children));
}

void TreeNode::forEachLeaf(const NodePtr &node, const std::string &prefix,
                           const std::function<void(const std::string &, const nlohmann::json &)> &visit)
{
    if (!node)
        return;
    if (node->isLeaf()) {
        visit(prefix, node->value());
        return;
    }
    // The prefix test avoids a leading slash: from an empty prefix, the leaf b under a is visited
    // as "a/b".
    for (const auto &[key, child] : node->m_children)
        forEachLeaf(child, prefix.empty() ? key : prefix + '/' + key, visit);
}

} // namespace relmap::backend
