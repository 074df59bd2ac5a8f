#pragma once

#include "backend/RuleParser.h"
#include "backend/TreeNode.h"

#include <map>
#include <string>

namespace relmap::backend {

// What a rule sees where it is evaluated.
struct RuleContext
{
    nlohmann::json auth;                          // null when signed out
    nlohmann::json query;                         // the query parameters of a read, or null
    NodePtr root;                                 // the tree before the operation
    NodePtr newRoot;                              // the tree after a write (the same as root for reads)
    TreeKeys path;                                // the rule's location
    std::map<std::string, std::string> variables; // "$uid" -> key
    double now = 0;                               // milliseconds since the epoch
};

// Evaluates a rule expression. Anything that is not exactly the boolean true (a type error,
// a missing variable, a method on null) denies, as on the hosted service.
class RuleEvaluator
{
public:
    static bool evaluate(const RuleExpr &expr, const RuleContext &context);
};

} // namespace relmap::backend
