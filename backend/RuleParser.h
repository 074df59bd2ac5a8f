#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace relmap::backend {

// One node of a parsed rule expression.
struct RuleExpr
{
    enum class Kind { Literal, Variable, Member, Call, Index, Unary, Binary, Conditional, Array };
    Kind kind = Kind::Literal;
    nlohmann::json literal;                          // Literal
    std::string name;                                // Variable name, member or method name, operator
    std::vector<std::unique_ptr<RuleExpr>> operands; // object first for Member/Call/Index
};

// Parses the JavaScript-like expressions of the rules file: literals, variables, member
// access, method calls, array literals, ! - * / % + < > <= >= == != === !== && || ?:.
class RuleParser
{
public:
    // nullptr and error set when the text is not an expression.
    static std::unique_ptr<RuleExpr> parse(std::string_view text, std::string &error);
};

} // namespace relmap::backend
