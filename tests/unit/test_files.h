// Each file facility of the build, made over a temporary folder, with the few extra steps the
// contract tests need that the program itself never does.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "contract_suite.h"
#include "platform/files.h"

struct FilesUnderTest {
    std::unique_ptr<platform::Files> files;
    text::Text base;  // a folder in the facility's own path form
    std::function<void(const text::Text&)> makeFolder;
    std::function<void(const text::Text&)> makeReadOnly;
    // Opens the file or folder as another program would, letting no one else at it while the
    // result lives; empty where nothing can hold one against a rename.
    std::function<std::shared_ptr<void>(const text::Text&)> holdOpen;
};

using FilesMaker = Implementation<FilesUnderTest, const std::filesystem::path&>;

std::vector<FilesMaker> filesMakers();
