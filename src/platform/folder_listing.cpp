#include "platform/folder_listing.h"

namespace platform {

namespace {

char foldedCase(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Letters of two-byte GBK characters are never folded: their trail bytes only look like ASCII.
bool sameCharacter(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    return a.size() == 1 ? foldedCase(a[0]) == foldedCase(b[0]) : a == b;
}

}  // namespace

bool modeTakes(ListMode mode, EntryKind kind)
{
    return mode == ListMode::Everything || (kind == EntryKind::File) == (mode == ListMode::Files);
}

bool matchesWildcard(std::string_view name, std::string_view pattern)
{
    // As on Windows, a trailing ".*" also takes names without any extension: "*.*" is everything.
    if (pattern.ends_with(".*") && matchesWildcard(name, pattern.substr(0, pattern.size() - 2))) return true;
    // Greedy match with one backtrack point, enough for "*" patterns. Positions are byte offsets
    // that always stand at the start of a character, so "?" takes a whole character. A scan
    // matches every name of a tree, so this allocates nothing.
    constexpr std::size_t kNoStar = std::string_view::npos;
    std::size_t ni = 0, pi = 0, starP = kNoStar, starN = 0;
    while (ni < name.size()) {
        const std::size_t nameSize = text::characterSize(name, ni);
        if (pi < pattern.size()) {
            const std::size_t patternSize = text::characterSize(pattern, pi);
            const std::string_view wanted = pattern.substr(pi, patternSize);
            if (wanted == "?" || sameCharacter(wanted, name.substr(ni, nameSize))) {
                ni += nameSize;
                pi += patternSize;
                continue;
            }
            if (wanted == "*") {
                starP = pi++;
                starN = ni;
                continue;
            }
        }
        if (starP == kNoStar) return false;
        pi = starP + 1;
        starN += text::characterSize(name, starN);
        ni = starN;
    }
    while (pi < pattern.size() && pattern[pi] == '*') ++pi;
    return pi == pattern.size();
}

bool sameName(std::string_view a, std::string_view b)
{
    std::size_t ai = 0, bi = 0;
    while (ai < a.size() && bi < b.size()) {
        const std::size_t aSize = text::characterSize(a, ai);
        const std::size_t bSize = text::characterSize(b, bi);
        if (!sameCharacter(a.substr(ai, aSize), b.substr(bi, bSize))) return false;
        ai += aSize;
        bi += bSize;
    }
    return ai == a.size() && bi == b.size();
}

}  // namespace platform
