/*
 * Turns a JSON rules document into a tree of compiled expressions and decides reads and writes by
 * walking that tree along a database path. Loading recurses over the document and gives up at the
 * first error, so no half-built tree reaches a caller. A check works on its own copy of the
 * evaluation context, extending the path and binding wildcard variables as it descends. A write
 * check goes further than a read check: it also walks the new data below the written path.
 */
#include "backend/Rules.h"

#include <map>

namespace relmap::backend {

struct Rules::Node
{
    std::unique_ptr<RuleExpr> read;
    std::unique_ptr<RuleExpr> write;
    std::unique_ptr<RuleExpr> validate;
    std::vector<std::string> indexOn;
    std::map<std::string, std::unique_ptr<Node>> named;
    std::string wildcardName; // "$uid"
    std::unique_ptr<Node> wildcard;

    // The rule for a child key and the variable it binds, if any.
    const Node *childFor(const std::string &key, RuleContext &context) const
    {
        // An exact name wins, and the wildcard variable then stays unbound.
        const auto it = named.find(key);
        if (it != named.end())
            return it->second.get();
        if (wildcard) {
            context.variables[wildcardName] = key;
            return wildcard.get();
        }
        return nullptr;
    }
};

namespace {

std::unique_ptr<RuleExpr> compile(const nlohmann::json &value, const std::string &where, std::string &error)
{
    if (value.is_boolean()) {
        auto expr = std::make_unique<RuleExpr>();
        expr->literal = value.get<bool>();
        return expr;
    }
    if (!value.is_string()) {
        error = where + ": a rule is true, false or an expression";
        return nullptr;
    }
    std::string parseError;
    auto expr = RuleParser::parse(value.get<std::string>(), parseError);
    if (!expr)
        error = where + ": " + parseError;
    return expr;
}

} // namespace

// An empty root has no rules, so canRead and canWrite refuse every path until fromJson installs a
// real one.
Rules::Rules() : m_root(std::make_unique<Node>()) {}

// Defaulted here because deleting m_root needs the complete Node type, which the header only
// declares.
Rules::~Rules() = default;
Rules::Rules(Rules &&) noexcept = default;
Rules &Rules::operator=(Rules &&) noexcept = default;

std::optional<Rules> Rules::fromJson(const nlohmann::json &document, std::string &error)
{
    // The const operator[] requires the key to exist, so contains has to run first.
    if (!document.is_object() || !document.contains("rules") || !document["rules"].is_object()) {
        error = "the rules file needs a \"rules\" object";
        return std::nullopt;
    }
    // A std::function so that the lambda can call itself for nested levels; where grows into the
    // error prefix, such as /users/$uid/.read.
    std::function<std::unique_ptr<Node>(const nlohmann::json &, const std::string &)> build =
        [&](const nlohmann::json &object, const std::string &where) -> std::unique_ptr<Node> {
        auto node = std::make_unique<Node>();
        for (const auto &[key, value] : object.items()) {
            const std::string here = where + "/" + key;
            if (key == ".read" || key == ".write" || key == ".validate") {
                auto expr = compile(value, here, error);
                if (!expr)
                    return nullptr;
                (key == ".read"    ? node->read
                 : key == ".write" ? node->write
                                   : node->validate) = std::move(expr);
            } else if (key == ".indexOn") {
                // A lone string counts as a list of one: "name" is handled like ["name"].
                const auto list = value.is_array() ? value : nlohmann::json::array({value});
                for (const auto &item : list) {
                    if (!item.is_string()) {
                        error = here + ": .indexOn lists child names";
                        return nullptr;
                    }
                    node->indexOn.push_back(item.get<std::string>());
                }
            } else if (!key.empty() && key[0] == '.') {
                // Rejected rather than taken as a child, so a misspelt .raed fails the load
                // instead of silently granting nothing.
                error = here + ": unknown rule type";
                return nullptr;
            } else if (!value.is_object()) {
                error = here + ": expected an object of rules";
                return nullptr;
            } else {
                auto child = build(value, here);
                if (!child)
                    return nullptr;
                if (key[0] == '$') {
                    if (node->wildcard) {
                        error = here + ": only one $variable per level";
                        return nullptr;
                    }
                    node->wildcardName = key;
                    node->wildcard = std::move(child);
                } else if (TreePath::isValidKey(key)) {
                    node->named.emplace(key, std::move(child));
                } else {
                    error = here + ": not a valid key";
                    return nullptr;
                }
            }
        }
        return node;
    };
    auto root = build(document["rules"], "");
    if (!root)
        return std::nullopt;
    Rules rules;
    rules.m_root = std::move(root);
    return rules;
}

std::optional<Rules> Rules::fromText(const std::string &text, std::string &error)
{
    // The hosted service accepts comments in its rules file; this one does too.
    const auto document = nlohmann::json::parse(text, nullptr, false, true);
    // Parsing runs with exceptions off, so bad text arrives as a discarded value.
    if (document.is_discarded()) {
        error = "the rules file is not JSON";
        return std::nullopt;
    }
    return fromJson(document, error);
}

bool Rules::canRead(const TreeKeys &path, RuleContext context) const
{
    const Node *node = m_root.get();
    for (std::size_t depth = 0; node; ++depth) {
        // The rule sees the path of its own level: for users/u1 that is empty, then users, then
        // users/u1.
        context.path.assign(path.begin(), path.begin() + std::ptrdiff_t(depth));
        if (node->read && RuleEvaluator::evaluate(*node->read, context))
            return true;
        if (depth == path.size())
            break;
        node = node->childFor(path[depth], context);
    }
    return false;
}

// The walk can't stop at the first grant as canRead does, because validate rules further down can
// still refuse the write.
bool Rules::canWrite(const TreeKeys &path, RuleContext context) const
{
    bool granted = false;
    const Node *node = m_root.get();
    std::size_t depth = 0;
    for (; node; ++depth) {
        context.path.assign(path.begin(), path.begin() + std::ptrdiff_t(depth));
        if (!granted && node->write && RuleEvaluator::evaluate(*node->write, context))
            granted = true;
        // Looked up in the data as it would be after the write, so a node being deleted skips its
        // validate rule.
        const bool exists = TreeNode::at(context.newRoot, context.path) != nullptr;
        if (node->validate && exists && !RuleEvaluator::evaluate(*node->validate, context))
            return false;
        if (depth == path.size())
            break;
        node = node->childFor(path[depth], context);
    }
    if (!granted)
        return false;
    if (!node || depth != path.size())
        return true; // no rules below: nothing to validate
    TreeKeys below = path;
    return validateBelow(*node, TreeNode::at(context.newRoot, path), below, context);
}

// Runs validate rules over the new data depth first, stopping at the first failure. Empty data, as
// after a delete, passes.
bool Rules::validateBelow(const Node &node, const NodePtr &value, TreeKeys &path, RuleContext &context) const
{
    if (!value || value->isLeaf())
        return true;
    for (const auto &[key, child] : value->children()) {
        // A copy per child keeps a $variable bound for one sibling out of the next one's rules.
        RuleContext childContext = context;
        const Node *rule = node.childFor(key, childContext);
        // Without a rule for this key, nothing beneath it can have one either, so the subtree is
        // skipped.
        if (!rule)
            continue;
        path.push_back(key);
        childContext.path = path;
        const bool ok = (!rule->validate || RuleEvaluator::evaluate(*rule->validate, childContext)) &&
                        validateBelow(*rule, child, path, childContext);
        // Popped before the result is tested, so path is restored on failure too.
        path.pop_back();
        if (!ok)
            return false;
    }
    return true;
}

std::vector<std::string> Rules::indexOn(const TreeKeys &path) const
{
    RuleContext context;
    const Node *node = m_root.get();
    for (const auto &key : path) {
        node = node->childFor(key, context);
        if (!node)
            return {};
    }
    return node->indexOn;
}

} // namespace relmap::backend
