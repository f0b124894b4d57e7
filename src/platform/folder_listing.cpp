#include "platform/folder_listing.h"

#include <vector>

namespace platform {

namespace {

// Splits a GBK text into characters so that "?" takes a whole character and case folding
// never touches a trail byte.
std::vector<Text> characters(const Text& text)
{
    std::vector<Text> out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x80 && i + 1 < text.size()) {
            out.push_back(text.substr(i, 2));
            ++i;
        } else {
            char folded = text[i];
            if (folded >= 'A' && folded <= 'Z') folded = static_cast<char>(folded - 'A' + 'a');
            out.emplace_back(1, folded);
        }
    }
    return out;
}

}  // namespace

bool matchesWildcard(const Text& name, const Text& pattern)
{
    // As on Windows, a trailing ".*" also takes names without any extension: "*.*" is everything.
    if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0 &&
        matchesWildcard(name, pattern.substr(0, pattern.size() - 2))) {
        return true;
    }
    const std::vector<Text> n = characters(name);
    const std::vector<Text> p = characters(pattern);
    // Greedy match with one backtrack point, enough for "*" patterns.
    std::size_t ni = 0, pi = 0, starP = SIZE_MAX, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && (p[pi] == "?" || p[pi] == n[ni])) {
            ++ni;
            ++pi;
        } else if (pi < p.size() && p[pi] == "*") {
            starP = pi++;
            starN = ni;
        } else if (starP != SIZE_MAX) {
            pi = starP + 1;
            ni = ++starN;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == "*") ++pi;
    return pi == p.size();
}

}  // namespace platform
