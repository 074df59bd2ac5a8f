#pragma once

#include "backend/TreePath.h"

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <span>
#include <stdexcept>
#include <string>

namespace relmap::backend {

class TreeNode;
using NodePtr = std::shared_ptr<const TreeNode>;

// Where the long string leaves that are not kept in memory are read from.
class LeafSource
{
public:
    // Thrown when the leaf's row has gone since the caller took its tree: a write replaced it.
    struct Gone : std::runtime_error
    {
        Gone() : std::runtime_error("a stored leaf was replaced while it was being read") {}
    };

    virtual nlohmann::json load(std::int64_t row) const = 0;

protected:
    ~LeafSource() = default;
};

// One node of the stored JSON tree. Nodes never change after creation, so a reader holds a
// consistent snapshot by holding its root, and a write copies only the path it touches.
// An absent or empty node is nullptr: the tree never holds empty objects.
class TreeNode
{
public:
    using Children = std::map<std::string, NodePtr>;

    static NodePtr makeLeaf(nlohmann::json scalar);
    // A string leaf of the given size whose text stays in its source's row until read.
    static NodePtr makeStoredLeaf(const LeafSource &source, std::int64_t row, std::size_t bytes);
    static NodePtr makeBranch(Children children);
    // Normalises as the hosted database does: nulls and empty containers vanish and arrays
    // become children keyed "0", "1", ... Keys must have been checked (TreePath::checkValue).
    static NodePtr fromJson(const nlohmann::json &value);

    bool isLeaf() const { return m_children.empty(); }
    // A stored leaf is read from its source each time (and may throw LeafSource::Gone).
    nlohmann::json value() const { return m_source ? m_source->load(m_row) : m_value; }
    bool isString() const { return m_source || m_value.is_string(); }
    bool isNumber() const { return !m_source && m_value.is_number(); }
    bool isBoolean() const { return !m_source && m_value.is_boolean(); }
    bool isStored() const { return m_source != nullptr; }
    const Children &children() const { return m_children; }
    NodePtr child(const std::string &key) const;
    // About the size of the node's JSON text, kept up to date at no cost as nodes are made.
    static std::size_t bytesOf(const NodePtr &node) { return node ? node->m_bytes : 0; }

    // Renders children with (mostly) consecutive integer keys as an array, as reads do.
    static nlohmann::json toJson(const NodePtr &node);
    // The same text as toJson(node).dump(), written without building the JSON value first.
    static void write(const NodePtr &node, std::string &out);
    // Children replaced by true, or the value itself for a leaf.
    static nlohmann::json toShallowJson(const NodePtr &node);

    static NodePtr at(const NodePtr &root, std::span<const std::string> path);
    // A new root with the node at path replaced by value (nullptr removes it, and parents left
    // empty vanish with it).
    static NodePtr replaced(const NodePtr &root, std::span<const std::string> path, const NodePtr &value);

    // Visits every leaf with its path below prefix ("" is the root).
    static void forEachLeaf(const NodePtr &node, const std::string &prefix,
                            const std::function<void(const std::string &, const nlohmann::json &)> &visit);

private:
    nlohmann::json m_value;
    Children m_children;
    std::size_t m_bytes = 0;
    const LeafSource *m_source = nullptr;
    std::int64_t m_row = 0;
};

} // namespace relmap::backend
