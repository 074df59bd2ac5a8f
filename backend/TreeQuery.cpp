/*
 * Turns the query parameters of a read into a TreeQuery and applies it to the children of one
 * node. parse checks each parameter it knows and then their combination. select sorts the children
 * by the ordered value with the key as tie-break, drops those outside the bounds and cuts the rest
 * to the limits. compareValues and compareKeys serve both the sorting and the bounds, so the two
 * agree on what comes first. select needs a query that has an orderBy.
 */
#include "backend/TreeQuery.h"

#include <algorithm>
#include <charconv>
#include <climits>

namespace relmap::backend {

namespace {

// Keys that read as 32-bit integers sort first, by value.
std::optional<std::int64_t> integerKey(const std::string &key)
{
    std::size_t digits = key.size();
    std::size_t start = 0;
    if (!key.empty() && key[0] == '-') {
        start = 1;
        --digits;
    }
    // Ten digits are enough for a 32-bit value and cannot overflow int64_t; the range check below
    // then drops values such as 3000000000.
    if (digits == 0 || digits > 10)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(key.data() + start, key.data() + key.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" is rejected here and sorts
    // as text.
    if (ec != std::errc() || end != key.data() + key.size())
        return std::nullopt;
    if (start)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

int compareKeys(const std::string &a, const std::string &b)
{
    const auto ia = integerKey(a), ib = integerKey(b);
    if (ia && ib) {
        if (*ia != *ib)
            return *ia < *ib ? -1 : 1;
        // Equal numbers can be spelled differently: "7" comes before "07" because it is shorter.
        return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
    }
    if (ia)
        return -1;
    if (ib)
        return 1;
    return a.compare(b) < 0 ? -1 : a == b ? 0 : 1;
}

// Ranks null, false, true, numbers, strings and then objects. The two booleans have ranks of their
// own, so compareValues needs no case for them.
int typeRank(const nlohmann::json &v)
{
    if (v.is_null())
        return 0;
    if (v.is_boolean())
        return v.get<bool>() ? 2 : 1;
    if (v.is_number())
        return 3;
    if (v.is_string())
        return 4;
    return 5;
}

int compareValues(const nlohmann::json &a, const nlohmann::json &b)
{
    const int ra = typeRank(a), rb = typeRank(b);
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == 3) {
        // Integers and floating-point values meet as double, so 1 and 1.0 tie and select falls
        // back to their keys.
        const double x = a.get<double>(), y = b.get<double>();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    if (ra == 4) {
        const int c = a.get_ref<const std::string &>().compare(b.get_ref<const std::string &>());
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    return 0;
}

// Splits 'value,"key"' at its first comma outside a string.
bool parseBound(const std::string &text, TreeQuery::Bound &bound)
{
    auto scalar = [](const std::string &part, nlohmann::json &out) {
        out = nlohmann::json::parse(part, nullptr, false);
        return !out.is_discarded() && !out.is_structured();
    };
    // The whole text is tried first, so a string that holds a comma, as in "a,b", is one value.
    // 3,"k" is not valid JSON as a whole and goes on to the scan.
    if (scalar(text, bound.value))
        return true;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == ',') {
            nlohmann::json key;
            if (!scalar(text.substr(0, i), bound.value) || !scalar(text.substr(i + 1), key) ||
                !key.is_string())
                return false;
            bound.key = key.get<std::string>();
            return true;
        }
    }
    return false;
}

bool parseLimit(const std::string &text, std::optional<std::size_t> &out)
{
    // The unsigned type makes from_chars refuse a minus sign, and the end check refuses text after
    // the digits; zero and overflow fail too.
    std::size_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value == 0)
        return false;
    out = value;
    return true;
}

} // namespace

std::optional<TreeQuery> TreeQuery::parse(const std::multimap<std::string, std::string> &params,
                                          std::string &error)
{
    TreeQuery query;
    bool filtered = false;
    // The multimap yields names in alphabetical order, so endAt arrives before orderBy. Rules that
    // join several parameters therefore wait until the loop is done. Names not listed here are
    // passed over.
    for (const auto &[name, text] : params) {
        if (name == "orderBy") {
            const auto value = nlohmann::json::parse(text, nullptr, false);
            if (value.is_discarded() || !value.is_string() || value.get<std::string>().empty()) {
                error = "orderBy must be a valid JSON encoded path";
                return std::nullopt;
            }
            query.m_orderBy = value.get<std::string>();
        } else if (name == "startAt" || name == "startAfter" || name == "endAt" || name == "endBefore" ||
                   name == "equalTo") {
            Bound bound;
            if (!parseBound(text, bound)) {
                error = "Constraint index field must be a JSON primitive";
                return std::nullopt;
            }
            bound.exclusive = name == "startAfter" || name == "endBefore";
            if (name == "equalTo") {
                // One inclusive bound on both sides leaves just the entries equal to it; with a
                // key, as in 3,"k", the key must match as well.
                query.m_start = query.m_end = bound;
                query.m_equalTo = true;
            } else if (name.starts_with("start")) {
                query.m_start = bound;
            } else {
                query.m_end = bound;
            }
            filtered = true;
        } else if (name == "limitToFirst" || name == "limitToLast") {
            if (!parseLimit(text, name == "limitToFirst" ? query.m_limitFirst : query.m_limitLast)) {
                error = name + " must be a positive integer";
                return std::nullopt;
            }
            filtered = true;
        } else if (name == "shallow") {
            query.m_shallow = text == "true";
        }
    }
    if (filtered && !query.m_orderBy) {
        error = "orderBy must be defined when other query parameters are defined";
        return std::nullopt;
    }
    if (query.m_shallow && query.m_orderBy) {
        error = "Mixing query parameters with a shallow GET request is not supported";
        return std::nullopt;
    }
    // select reads these bounds as strings to compare them with keys, and get<std::string>()
    // throws on other JSON types.
    if (query.m_orderBy == "$key") {
        for (const auto *bound : {&query.m_start, &query.m_end}) {
            if (*bound && !(*bound)->value.is_string()) {
                error = "Provided key index type is invalid, must be string";
                return std::nullopt;
            }
        }
    }
    return query;
}

// $key and $priority are answered in key order by select, so they name no index.
std::optional<std::string> TreeQuery::indexName() const
{
    if (!m_orderBy || *m_orderBy == "$key" || *m_orderBy == "$priority")
        return std::nullopt;
    if (*m_orderBy == "$value")
        return std::string(".value");
    return m_orderBy;
}

nlohmann::json TreeQuery::ruleView() const
{
    nlohmann::json view = nlohmann::json::object();
    if (!m_orderBy)
        return view;
    if (*m_orderBy == "$key")
        view["orderByKey"] = true;
    else if (*m_orderBy == "$value")
        view["orderByValue"] = true;
    else if (*m_orderBy == "$priority")
        view["orderByPriority"] = true;
    else
        view["orderByChild"] = *m_orderBy;
    if (m_equalTo)
        view["equalTo"] = m_start->value;
    else {
        if (m_start)
            view["startAt"] = m_start->value;
        if (m_end)
            view["endAt"] = m_end->value;
    }
    if (m_limitFirst)
        view["limitToFirst"] = *m_limitFirst;
    if (m_limitLast)
        view["limitToLast"] = *m_limitLast;
    return view;
}

NodePtr TreeQuery::select(const NodePtr &node) const
{
    if (!node || node->isLeaf())
        return nullptr;
    struct Entry
    {
        const std::string *key;
        nlohmann::json value;
        const NodePtr *node;
    };
    const bool byKey = *m_orderBy == "$key" || *m_orderBy == "$priority";
    const bool byValue = *m_orderBy == "$value";
    // orderBy may be a path of several keys, such as "a/b". If it does not parse, the values stay
    // null and the entries sort by key.
    const auto childPath = byKey || byValue ? std::optional<TreeKeys>() : TreePath::parse(*m_orderBy);
    std::vector<Entry> entries;
    entries.reserve(node->children().size());
    for (const auto &[key, child] : node->children()) {
        Entry entry{&key, nullptr, &child};
        if (byKey)
            entry.value = key;
        else if (byValue)
            entry.value = child->isLeaf() ? child->value() : nlohmann::json::object();
        else if (childPath) {
            const NodePtr target = TreeNode::at(child, *childPath);
            // A missing child counts as null and sorts first; a branch becomes an empty object,
            // which ranks last, so its contents are not compared.
            entry.value = !target            ? nlohmann::json()
                          : target->isLeaf() ? target->value()
                                             : nlohmann::json::object();
        }
        entries.push_back(std::move(entry));
    }
    auto compare = [&](const Entry &a, const Entry &b) {
        const int c = byKey ? 0 : compareValues(a.value, b.value);
        return c != 0 ? c < 0 : compareKeys(*a.key, *b.key) < 0;
    };
    std::sort(entries.begin(), entries.end(), compare);

    // Position of an entry against a bound: <0 before it, 0 on it, >0 after it.
    auto against = [&](const Entry &entry, const Bound &bound) {
        if (byKey)
            return compareKeys(*entry.key, bound.value.get<std::string>());
        // A bound without a key is met by every entry of equal value: startAfter=3 drops all the
        // threes. With startAfter=3,"k", the entry j:3 lies before the bound and is dropped, while
        // m:3 lies after it and is kept.
        const int c = compareValues(entry.value, bound.value);
        if (c != 0 || !bound.key)
            return c;
        return compareKeys(*entry.key, *bound.key);
    };
    std::vector<const Entry *> selected;
    for (const auto &entry : entries) {
        if (m_start) {
            const int c = against(entry, *m_start);
            if (c < 0 || (c == 0 && m_start->exclusive))
                continue;
        }
        if (m_end) {
            const int c = against(entry, *m_end);
            if (c > 0 || (c == 0 && m_end->exclusive))
                continue;
        }
        selected.push_back(&entry);
    }
    if (m_limitFirst && selected.size() > *m_limitFirst)
        selected.resize(*m_limitFirst);
    // Works on what limitToFirst left: of ten entries, limits of 5 and 2 keep the fourth and
    // fifth.
    if (m_limitLast && selected.size() > *m_limitLast)
        selected.erase(selected.begin(), selected.end() - std::ptrdiff_t(*m_limitLast));
    // The chosen children are taken over as pointers, so their subtrees are shared with the node
    // that was read.
    TreeNode::Children children;
    for (const auto *entry : selected)
        children.emplace(*entry->key, *entry->node);
    return TreeNode::makeBranch(std::move(children));
}

} // namespace relmap::backend
