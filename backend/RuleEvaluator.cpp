/*
 * Evaluates a parsed access rule against a request and yields true or false. Evaluator walks the
 * expression tree recursively, passing Values that hold JSON, a snapshot of a place in the tree,
 * or a list. Type errors, bad paths and unknown names are thrown as exceptions from wherever they
 * occur, and RuleEvaluator::evaluate turns them into false. The context is only referenced, so it
 * must live through the evaluation.
 */
#include "backend/RuleEvaluator.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <variant>
#include <vector>

namespace relmap::backend {

namespace {

// A place in a tree, not the node there. The path may lead to nothing, so child can step through
// missing places and exists can then answer false.
struct Snapshot
{
    NodePtr root;
    TreeKeys path;
};

struct Value;
using List = std::vector<Value>;

// null, bool, number and string live in json; objects (auth, query, a val() of a branch) too.
struct Value
{
    std::variant<nlohmann::json, Snapshot, List> data;

    bool isJson() const { return std::holds_alternative<nlohmann::json>(data); }
    // This and the accessors below throw when the type does not fit. No conversion takes place, so
    // a null or 0 used as a condition ends the evaluation.
    const nlohmann::json &json() const
    {
        if (!isJson())
            throw std::runtime_error("not a value");
        return std::get<nlohmann::json>(data);
    }
    const Snapshot &snapshot() const
    {
        if (!std::holds_alternative<Snapshot>(data))
            throw std::runtime_error("not a snapshot");
        return std::get<Snapshot>(data);
    }
    bool boolean() const
    {
        const auto &j = json();
        if (!j.is_boolean())
            throw std::runtime_error("not a boolean");
        return j.get<bool>();
    }
    const std::string &string() const
    {
        const auto &j = json();
        if (!j.is_string())
            throw std::runtime_error("not a string");
        return j.get_ref<const std::string &>();
    }
};

Value make(nlohmann::json j)
{
    return Value{std::move(j)};
}

// Appends a relative path that may have several parts: "a/b" below x gives x, a, b. An unparsable
// or empty path throws.
TreeKeys childPath(const Snapshot &snapshot, const std::string &relative)
{
    const auto keys = TreePath::parse(relative);
    if (!keys || keys->empty())
        throw std::runtime_error("bad child path");
    TreeKeys path = snapshot.path;
    path.insert(path.end(), keys->begin(), keys->end());
    return path;
}

// Numbers are compared as doubles, so 1 equals 1.0. Two nulls are equal, which lets a rule test
// for a missing value, and scalars of different types are simply unequal.
bool sameValue(const nlohmann::json &a, const nlohmann::json &b)
{
    if (a.is_number() && b.is_number())
        return a.get<double>() == b.get<double>();
    if (a.is_structured() || b.is_structured())
        return false; // objects never compare equal, not even to themselves
    return a == b;
}

class Evaluator
{
public:
    explicit Evaluator(const RuleContext &context) : m_context(context) {}

    // Operands are evaluated by recursion, so the depth of the C++ stack follows the nesting of
    // the expression.
    Value eval(const RuleExpr &expr)
    {
        switch (expr.kind) {
        case RuleExpr::Kind::Literal:
            return make(expr.literal);
        case RuleExpr::Kind::Variable:
            return variable(expr.name);
        case RuleExpr::Kind::Member:
            return member(eval(*expr.operands[0]), expr.name);
        case RuleExpr::Kind::Index: {
            const Value object = eval(*expr.operands[0]);
            const Value key = eval(*expr.operands[1]);
            return member(object, key.string());
        }
        case RuleExpr::Kind::Call:
            return call(expr);
        case RuleExpr::Kind::Unary: {
            const Value operand = eval(*expr.operands[0]);
            if (expr.name == "!")
                return make(!operand.boolean());
            // Unary operators other than "!" are handled as minus.
            const auto &j = operand.json();
            if (!j.is_number())
                throw std::runtime_error("not a number");
            return make(-j.get<double>());
        }
        case RuleExpr::Kind::Binary:
            return binary(expr);
        case RuleExpr::Kind::Conditional:
            // Only the chosen branch is evaluated, so an error in the other one does not matter.
            return eval(*expr.operands[0]).boolean() ? eval(*expr.operands[1]) : eval(*expr.operands[2]);
        case RuleExpr::Kind::Array: {
            List items;
            for (const auto &item : expr.operands)
                items.push_back(eval(*item));
            return Value{std::move(items)};
        }
        }
        throw std::runtime_error("unknown expression");
    }

private:
    // The fixed names are tested first, so an entry in the context's variables with the same name
    // is not reached.
    Value variable(const std::string &name)
    {
        if (name == "auth")
            return make(m_context.auth);
        if (name == "query")
            return make(m_context.query);
        if (name == "now")
            return make(m_context.now);
        if (name == "root")
            return Value{Snapshot{m_context.root, {}}};
        if (name == "data")
            return Value{Snapshot{m_context.root, m_context.path}};
        // Same path as data but in the other root, so the two can be compared member by member.
        if (name == "newData")
            return Value{Snapshot{m_context.newRoot, m_context.path}};
        const auto it = m_context.variables.find(name);
        if (it != m_context.variables.end())
            return make(it->second);
        throw std::runtime_error("unknown variable " + name);
    }

    // Snapshots are turned down by json(), so their contents are reached through val or child
    // instead. A member missing from an object gives null, but asking null itself for a member
    // throws: auth.uid fails when auth is null.
    Value member(const Value &object, const std::string &name)
    {
        const auto &j = object.json();
        // Counts bytes of UTF-8, so "é" has length 2.
        if (j.is_string() && name == "length")
            return make(double(j.get_ref<const std::string &>().size()));
        if (!j.is_object())
            throw std::runtime_error("no member " + name);
        const auto it = j.find(name);
        return make(it == j.end() ? nlohmann::json() : *it);
    }

    // The first operand is the receiver and the rest are arguments, all evaluated before the
    // method is looked up. A string receiver goes to stringMethod; anything else must be a
    // snapshot.
    Value call(const RuleExpr &expr)
    {
        const Value object = eval(*expr.operands[0]);
        std::vector<Value> args;
        for (std::size_t i = 1; i < expr.operands.size(); ++i)
            args.push_back(eval(*expr.operands[i]));
        const std::string &name = expr.name;
        if (object.isJson() && object.json().is_string())
            return stringMethod(object.string(), name, args);
        const Snapshot &snapshot = object.snapshot();
        // Null when nothing is stored at the path; the type tests below check for that before
        // touching the node.
        const NodePtr node = TreeNode::at(snapshot.root, snapshot.path);
        if (name == "val")
            return make(TreeNode::toJson(node));
        if (name == "exists")
            return make(node != nullptr);
        if (name == "child")
            return Value{Snapshot{snapshot.root, childPath(snapshot, arg(args, 0).string())}};
        if (name == "parent") {
            if (snapshot.path.empty())
                throw std::runtime_error("the root has no parent");
            // Dropping the last key from x, a, b gives x, a; the test above keeps end() - 1 valid.
            return Value{Snapshot{snapshot.root, TreeKeys(snapshot.path.begin(), snapshot.path.end() - 1)}};
        }
        if (name == "hasChild")
            return make(TreeNode::at(snapshot.root, childPath(snapshot, arg(args, 0).string())) != nullptr);
        // Without arguments, asks whether the place is a branch. With a list, each listed key must
        // exist, and further children are allowed.
        if (name == "hasChildren") {
            if (args.empty())
                return make(node && !node->isLeaf());
            const auto *list = std::get_if<List>(&args[0].data);
            if (!list)
                throw std::runtime_error("hasChildren takes a list");
            return make(std::all_of(list->begin(), list->end(), [&](const Value &key) {
                return TreeNode::at(snapshot.root, childPath(snapshot, key.string())) != nullptr;
            }));
        }
        if (name == "isString")
            return make(node && node->isLeaf() && node->isString());
        if (name == "isNumber")
            return make(node && node->isLeaf() && node->isNumber());
        if (name == "isBoolean")
            return make(node && node->isLeaf() && node->isBoolean());
        // The answer is null for every place, whether or not something is stored there.
        if (name == "getPriority")
            return make(nullptr);
        throw std::runtime_error("unknown method " + name);
    }

    static const Value &arg(const std::vector<Value> &args, std::size_t index)
    {
        if (index >= args.size())
            throw std::runtime_error("missing argument");
        return args[index];
    }

    static Value stringMethod(const std::string &s, const std::string &name, const std::vector<Value> &args)
    {
        if (name == "contains")
            return make(s.find(arg(args, 0).string()) != std::string::npos);
        if (name == "beginsWith")
            return make(s.starts_with(arg(args, 0).string()));
        if (name == "endsWith")
            return make(s.ends_with(arg(args, 0).string()));
        // Changes ASCII letters only; the bytes of other UTF-8 characters pass through untouched.
        if (name == "toLowerCase" || name == "toUpperCase") {
            std::string out = s;
            for (char &c : out) {
                if (c >= 'A' && c <= 'Z' && name == "toLowerCase")
                    c = char(c - 'A' + 'a');
                else if (c >= 'a' && c <= 'z' && name == "toUpperCase")
                    c = char(c - 'a' + 'A');
            }
            return make(out);
        }
        throw std::runtime_error("unknown string method " + name);
    }

    Value binary(const RuleExpr &expr)
    {
        const std::string &op = expr.name;
        // The right side is skipped when the left decides. In data.exists() && data.val() > 3 a
        // missing value therefore gives false without comparing null, which would throw. An error
        // on the left still ends the whole rule, even before "||".
        if (op == "&&")
            return make(eval(*expr.operands[0]).boolean() && eval(*expr.operands[1]).boolean());
        if (op == "||")
            return make(eval(*expr.operands[0]).boolean() || eval(*expr.operands[1]).boolean());
        // The Values are kept in named variables because left and right below refer into them.
        const Value leftValue = eval(*expr.operands[0]);
        const Value rightValue = eval(*expr.operands[1]);
        const auto &left = leftValue.json();
        const auto &right = rightValue.json();
        if (op == "===" || op == "==")
            return make(sameValue(left, right));
        if (op == "!==" || op == "!=")
            return make(!sameValue(left, right));
        // "a" + "b" joins; "a" + 1 throws instead of converting the number. Two numbers fall
        // through to the arithmetic below.
        if (op == "+" && (left.is_string() || right.is_string())) {
            if (!left.is_string() || !right.is_string())
                throw std::runtime_error("+ mixes a string and another type");
            return make(left.get<std::string>() + right.get<std::string>());
        }
        if (op == "<" || op == ">" || op == "<=" || op == ">=") {
            // Negative, zero or positive, as std::string::compare reports it, so one set of tests
            // serves both types. Strings are ordered by bytes: "Z" comes before "a".
            int order = 0;
            if (left.is_number() && right.is_number()) {
                const double a = left.get<double>(), b = right.get<double>();
                order = a < b ? -1 : a > b ? 1 : 0;
            } else if (left.is_string() && right.is_string()) {
                order = left.get_ref<const std::string &>().compare(right.get_ref<const std::string &>());
            } else {
                throw std::runtime_error("cannot compare these types");
            }
            if (op == "<")
                return make(order < 0);
            if (op == ">")
                return make(order > 0);
            if (op == "<=")
                return make(order <= 0);
            return make(order >= 0);
        }
        if (!left.is_number() || !right.is_number())
            throw std::runtime_error("arithmetic on a non-number");
        // Arithmetic is done in doubles, so 7 / 2 is 3.5.
        const double a = left.get<double>(), b = right.get<double>();
        if (op == "+")
            return make(a + b);
        if (op == "-")
            return make(a - b);
        if (op == "*")
            return make(a * b);
        if (op == "/")
            return make(a / b);
        // Reached by any operator not matched above, so a new one must be handled before this
        // line. The result takes the sign of the left side: -7 and 3 give -1.
        return make(std::fmod(a, b));
    }

    const RuleContext &m_context;
};

} // namespace

// Only a boolean true grants; a string, number, snapshot or list as the final result counts as
// false. Since errors are caught here and not at the inner operators, a failing operand under "!"
// also gives false and is not negated to true.
bool RuleEvaluator::evaluate(const RuleExpr &expr, const RuleContext &context)
{
    try {
        Evaluator evaluator(context);
        const Value result = evaluator.eval(expr);
        return result.isJson() && result.json().is_boolean() && result.json().get<bool>();
    } catch (const std::exception &) {
        return false;
    }
}

} // namespace relmap::backend
