#pragma once

#include "backend/TreeNode.h"

#include <map>
#include <optional>
#include <string>

namespace relmap::backend {

// The query parameters of a read (orderBy, startAt, endAt, startAfter, endBefore, equalTo,
// limitToFirst, limitToLast, shallow), each given as JSON text as the REST form has it.
class TreeQuery
{
public:
    struct Bound
    {
        nlohmann::json value;
        std::optional<std::string> key; // tie-break: startAt=3,"k"
        bool exclusive = false;
    };

    // nullopt and error set (the text the client gets) when the parameters do not make a query.
    static std::optional<TreeQuery> parse(const std::multimap<std::string, std::string> &params,
                                          std::string &error);

    bool isQuery() const { return m_orderBy.has_value(); }
    bool isShallow() const { return m_shallow; }
    const std::optional<std::string> &orderBy() const { return m_orderBy; }
    // The child the query orders by when an index is needed: ".value" for $value, nullopt for $key.
    std::optional<std::string> indexName() const;
    // The query as rules see it (query.orderByChild, query.equalTo, ...).
    nlohmann::json ruleView() const;

    // The selected children (read back as an unordered object, or an array when the keys make one).
    NodePtr select(const NodePtr &node) const;

private:
    std::optional<std::string> m_orderBy;
    std::optional<Bound> m_start;
    std::optional<Bound> m_end;
    std::optional<std::size_t> m_limitFirst;
    std::optional<std::size_t> m_limitLast;
    bool m_equalTo = false;
    bool m_shallow = false;
};

} // namespace relmap::backend
