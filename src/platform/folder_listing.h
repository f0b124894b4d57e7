// A folder listing with a wildcard, one level at a time: start, next, close on a handle that the
// caller owns, so a walk can keep one open listing per level without disturbing the others.
#pragma once

#include <memory>
#include <string_view>

#include "text/text.h"

namespace platform {

using text::Text;

enum class ListMode {
    Files,       // everything that is not a folder, hidden and system files included
    Folders,     // every folder, "." and ".." included
    Everything,  // both, told apart by kind(): one pass over a folder instead of two
};

enum class EntryKind {
    File,
    Folder,
    // A folder that is a link or junction to another place. Walks do not enter these, so a link
    // back into the tree cannot make them loop.
    FolderLink,
};

class FolderListing {
public:
    virtual ~FolderListing() = default;

    // The pattern is the last component: "C:\Pictures\*.jpg". Matching is case-insensitive and
    // looks at the long name only. Returns the first name that passes the mode, or empty text.
    // Starting again first releases a listing still open on this handle.
    virtual Text start(const Text& pathPattern, ListMode mode) = 0;
    // The next name that passes the mode; empty text at the end or when nothing is open.
    virtual Text next(ListMode mode) = 0;
    virtual void close() = 0;
    // What the name that start or next returned last is.
    virtual EntryKind kind() const = 0;
};

// Whether a listing in this mode returns an entry of this kind.
bool modeTakes(ListMode mode, EntryKind kind);

// Case-insensitive match of a name against a pattern where "*" stands for any run of characters
// and "?" for one. Letters of two-byte GBK characters are never folded.
bool matchesWildcard(std::string_view name, std::string_view pattern);
// Whether two names or paths name the same thing to the file system, which ignores letter case the
// way matchesWildcard does.
bool sameName(std::string_view a, std::string_view b);

}  // namespace platform
