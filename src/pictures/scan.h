// Collecting the pictures of a folder tree into the picture list.
#pragma once

#include <span>

#include "app/app.h"

// Empties the picture list and fills it from the source folder: every "*.jpg" of the tree, then
// every "*.gif", then every "*.bmp".
void loadPictureSource(App& app);

// Appends every file of the tree matching the first pattern, then every one matching the second,
// and so on; for each pattern depth first and pre-order, in listing order. Gives the folder text
// its trailing backslash in place. Folders whose names begin with a dot and folder links are not
// entered.
void scanPictureTree(App& app, Text& folder, std::span<const char* const> patterns);
