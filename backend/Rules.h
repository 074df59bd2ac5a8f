#pragma once

#include "backend/RuleEvaluator.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace relmap::backend {

// The access rules of the database, in the hosted service's rules format:
// {"rules": {"users": {"$uid": {".read": "...", ".write": "...", ".validate": "...", ".indexOn": [...]}}}}.
// Read and write grants cascade down (a deeper rule cannot take back what a shallower one
// granted); .validate does not cascade and must hold on every written node that stays.
class Rules
{
public:
    Rules();
    ~Rules();
    Rules(Rules &&) noexcept;
    Rules &operator=(Rules &&) noexcept;

    // nullopt and error set for a document that is not valid rules.
    static std::optional<Rules> fromJson(const nlohmann::json &document, std::string &error);
    static std::optional<Rules> fromText(const std::string &text, std::string &error);

    // context.path is set by these; the rest comes from the caller.
    bool canRead(const TreeKeys &path, RuleContext context) const;
    bool canWrite(const TreeKeys &path, RuleContext context) const;
    // The child paths indexed for queries on the children of path (".value" for values).
    std::vector<std::string> indexOn(const TreeKeys &path) const;

private:
    struct Node;
    bool validateBelow(const Node &node, const NodePtr &value, TreeKeys &path, RuleContext &context) const;

    std::unique_ptr<Node> m_root;
};

} // namespace relmap::backend
