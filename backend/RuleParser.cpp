/*
 * Turns the text of a rule into a RuleExpr tree by recursive descent. Lexer cuts one token at a
 * time, and Parser keeps a single token of lookahead in m_token. Control runs from loose to tight
 * binding: conditional(), binaryLevel(), unary(), postfix(), primary(), which returns to
 * conditional() inside brackets. Errors are thrown from any depth and become a message and a null
 * result in RuleParser::parse(). Variable names, method names and types are not checked here; that
 * is left to evaluation.
 */
#include "backend/RuleParser.h"

#include <cctype>
#include <stdexcept>

namespace relmap::backend {

namespace {

// A default token is End, which is what next() returns once the text is used up, however often it
// is called.
struct Token
{
    enum class Type { End, Identifier, Number, String, Operator };
    Type type = Type::End;
    std::string text;
    double number = 0;
};

class Lexer
{
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    Token next()
    {
        // The cast matters: std::isspace() and its relatives are undefined for negative char
        // values, which non-ASCII bytes can be.
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        Token token;
        if (m_pos >= m_text.size())
            return token;
        const char c = m_text[m_pos];
        // $ belongs to names, so $uid is one token and matches its key in RuleContext::variables.
        // true, false and null also leave here as identifiers; primary() sorts them out.
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '$') {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) ||
                                             m_text[m_pos] == '_' || m_text[m_pos] == '$'))
                ++m_pos;
            token.type = Token::Type::Identifier;
            token.text = std::string(m_text.substr(start, m_pos - start));
            return token;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
            const std::size_t start = m_pos;
            while (m_pos < m_text.size() &&
                   (std::isdigit(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '.'))
                ++m_pos;
            token.type = Token::Type::Number;
            token.text = std::string(m_text.substr(start, m_pos - start));
            try {
                token.number = std::stod(token.text);
            } catch (const std::exception &) {
                throw std::runtime_error("bad number " + token.text);
            }
            return token;
        }
        if (c == '\'' || c == '"') {
            ++m_pos;
            token.type = Token::Type::String;
            while (true) {
                if (m_pos >= m_text.size())
                    throw std::runtime_error("unterminated string");
                const char d = m_text[m_pos++];
                if (d == c)
                    break;
                if (d == '\\') {
                    if (m_pos >= m_text.size())
                        throw std::runtime_error("unterminated string");
                    const char e = m_text[m_pos++];
                    // Only \n and \t are special; any other escaped character stands for itself,
                    // such as a quote or a backslash.
                    token.text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
                } else {
                    token.text += d;
                }
            }
            return token;
        }
        // Longer operators come before their own prefixes, as the first match wins. With == ahead
        // of ===, a === b would split into == and a lone =, which no entry matches.
        static constexpr std::string_view operators[] = {"===", "!==", "==", "!=", "<=", ">=", "&&", "||",
                                                         "<",   ">",   "!",  "+",  "-",  "*",  "/",  "%",
                                                         "?",   ":",   "(",  ")",  "[",  "]",  ".",  ","};
        for (const auto op : operators) {
            if (m_text.substr(m_pos, op.size()) == op) {
                m_pos += op.size();
                token.type = Token::Type::Operator;
                token.text = std::string(op);
                return token;
            }
        }
        throw std::runtime_error(std::string("unexpected character '") + c + "'");
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

// m_token is the next token not yet used; a method that consumes one must call advance() so that
// its caller finds the token after the finished expression.
class Parser
{
public:
    explicit Parser(std::string_view text) : m_lexer(text) { advance(); }

    std::unique_ptr<RuleExpr> parseAll()
    {
        auto expr = conditional();
        // Without this test a valid start would be enough, and true false would parse as true.
        if (m_token.type != Token::Type::End)
            throw std::runtime_error("unexpected '" + m_token.text + "'");
        return expr;
    }

private:
    using Ptr = std::unique_ptr<RuleExpr>;

    void advance() { m_token = m_lexer.next(); }
    bool isOp(std::string_view op) const
    {
        return m_token.type == Token::Type::Operator && m_token.text == op;
    }
    void expect(std::string_view op)
    {
        if (!isOp(op))
            throw std::runtime_error("expected '" + std::string(op) + "'");
        advance();
    }

    static Ptr make(RuleExpr::Kind kind, std::string name, std::vector<Ptr> operands)
    {
        auto expr = std::make_unique<RuleExpr>();
        expr->kind = kind;
        expr->name = std::move(name);
        expr->operands = std::move(operands);
        return expr;
    }
    static Ptr binary(std::string op, Ptr left, Ptr right)
    {
        std::vector<Ptr> operands;
        operands.push_back(std::move(left));
        operands.push_back(std::move(right));
        return make(RuleExpr::Kind::Binary, std::move(op), std::move(operands));
    }

    // Nests to the right: a ? b : c ? d : e becomes a ? b : (c ? d : e).
    Ptr conditional()
    {
        Ptr condition = binaryLevel(0);
        if (!isOp("?"))
            return condition;
        advance();
        std::vector<Ptr> operands;
        operands.push_back(std::move(condition));
        operands.push_back(conditional());
        expect(":");
        operands.push_back(conditional());
        return make(RuleExpr::Kind::Conditional, "?", std::move(operands));
    }

    // Levels from loosest to tightest binding.
    Ptr binaryLevel(int level)
    {
        // The index is the level, and the operators of one row bind equally. One past the last row
        // leads to unary().
        static const std::vector<std::vector<std::string_view>> levels = {
            {"||"}, {"&&"}, {"===", "!==", "==", "!="}, {"<", ">", "<=", ">="}, {"+", "-"}, {"*", "/", "%"}};
        if (level == int(levels.size()))
            return unary();
        Ptr left = binaryLevel(level + 1);
        // The right operand is parsed one level tighter and the result becomes the new left side,
        // so operators of one row group to the left: 10 - 4 - 3 is (10 - 4) - 3 = 3. In 1 + 2 * 3
        // the right side of + takes all of 2 * 3.
        while (true) {
            bool matched = false;
            for (const auto op : levels[std::size_t(level)]) {
                if (isOp(op)) {
                    advance();
                    left = binary(std::string(op), std::move(left), binaryLevel(level + 1));
                    matched = true;
                    break;
                }
            }
            if (!matched)
                return left;
        }
    }

    Ptr unary()
    {
        // Recursion allows !!a. Since postfix() binds tighter, !a.b negates a.b, while -a * b is
        // (-a) * b.
        if (isOp("!") || isOp("-")) {
            const std::string op = m_token.text;
            advance();
            std::vector<Ptr> operands;
            operands.push_back(unary());
            return make(RuleExpr::Kind::Unary, op, std::move(operands));
        }
        return postfix(primary());
    }

    // Each round wraps the expression so far: data.child('x').val() becomes a val call on a child
    // call on the variable data.
    Ptr postfix(Ptr expr)
    {
        while (true) {
            if (isOp(".")) {
                advance();
                if (m_token.type != Token::Type::Identifier)
                    throw std::runtime_error("expected a name after '.'");
                const std::string name = m_token.text;
                advance();
                std::vector<Ptr> operands;
                // The object goes first and arguments follow, the order Evaluator::call() expects.
                operands.push_back(std::move(expr));
                if (isOp("(")) {
                    advance();
                    if (!isOp(")")) {
                        while (true) {
                            // A comma must be followed by another argument, so a.f(b,) fails at
                            // the closing bracket.
                            operands.push_back(conditional());
                            if (!isOp(","))
                                break;
                            advance();
                        }
                    }
                    expect(")");
                    expr = make(RuleExpr::Kind::Call, name, std::move(operands));
                } else {
                    expr = make(RuleExpr::Kind::Member, name, std::move(operands));
                }
            } else if (isOp("[")) {
                advance();
                std::vector<Ptr> operands;
                operands.push_back(std::move(expr));
                operands.push_back(conditional());
                expect("]");
                expr = make(RuleExpr::Kind::Index, "[]", std::move(operands));
            } else {
                return expr;
            }
        }
    }

    Ptr primary()
    {
        // Literals leave kind at the default of RuleExpr; only a variable sets it.
        auto expr = std::make_unique<RuleExpr>();
        switch (m_token.type) {
        case Token::Type::Number:
            expr->literal = m_token.number;
            advance();
            return expr;
        case Token::Type::String:
            expr->literal = m_token.text;
            advance();
            return expr;
        case Token::Type::Identifier:
            if (m_token.text == "true" || m_token.text == "false") {
                expr->literal = m_token.text == "true";
            } else if (m_token.text == "null") {
                expr->literal = nullptr;
            } else {
                expr->kind = RuleExpr::Kind::Variable;
                expr->name = m_token.text;
            }
            advance();
            return expr;
        case Token::Type::Operator:
            if (isOp("(")) {
                advance();
                // Round brackets leave no node of their own; they only shape the tree.
                expr = conditional();
                expect(")");
                return expr;
            }
            if (isOp("[")) {
                advance();
                std::vector<Ptr> items;
                if (!isOp("]")) {
                    while (true) {
                        items.push_back(conditional());
                        if (!isOp(","))
                            break;
                        advance();
                    }
                }
                expect("]");
                return make(RuleExpr::Kind::Array, "[", std::move(items));
            }
            // Other operators cannot begin an expression and go on to the error below, as in * 2.
            break;
        case Token::Type::End:
            break;
        }
        throw std::runtime_error(m_token.type == Token::Type::End ? "unexpected end"
                                                                  : "unexpected '" + m_token.text + "'");
    }

    Lexer m_lexer;
    Token m_token;
};

} // namespace

// error is written only on failure, so tell success by the returned pointer, not by an empty
// error.
std::unique_ptr<RuleExpr> RuleParser::parse(std::string_view text, std::string &error)
{
    try {
        Parser parser(text);
        return parser.parseAll();
    } catch (const std::exception &e) {
        error = e.what();
        return nullptr;
    }
}

} // namespace relmap::backend
