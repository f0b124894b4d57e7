#include "platform/win32/win32_file_dialogs.h"

#include <commdlg.h>

#include <string>
#include <vector>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_system_libraries.h"

namespace win32 {

using text::Text;

namespace {

// What the multiple-file dialog's answer may take, in the program's text: the folder and every
// name, each with its ending zero, and the zero that ends them all.
constexpr std::size_t kChosenNamesLength = 61440;

// The filter's "|" separators become the zeros the dialog wants, ending in two of them.
std::wstring dialogFilter(const Text& filter)
{
    std::wstring result = wide(filter);
    for (wchar_t& c : result) {
        if (c == L'|') c = L'\0';
    }
    result.append(2, L'\0');
    return result;
}

// The current directory stays the program's folder whatever the user browses.
constexpr DWORD kFlags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;

struct Request {
    std::wstring filter, title, folder;
    OPENFILENAMEW dialog{};

    Request(HWND owner, const platform::FileDialogSettings& settings, std::vector<wchar_t>& names, DWORD flags)
        : filter(dialogFilter(settings.filter)), title(wide(settings.title)), folder(wide(settings.initialFolder))
    {
        dialog.lStructSize = sizeof dialog;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = filter.c_str();
        dialog.nFilterIndex = 1;
        dialog.lpstrFile = names.data();
        dialog.nMaxFile = static_cast<DWORD>(names.size());
        dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
        dialog.lpstrTitle = title.c_str();
        dialog.Flags = flags;
    }
};

// False when the user cancels, and where the dialog's library cannot be had.
bool showDialog(OPENFILENAMEW& dialog)
{
    const auto open = lookup::GetOpenFileNameW();
    return open && open(&dialog);
}

}  // namespace

std::optional<Text> openOneFile(HWND owner, const platform::FileDialogSettings& settings, const Text& startName)
{
    std::vector<wchar_t> name(MAX_PATH * 4, L'\0');
    const std::wstring start = wide(startName);
    start.copy(name.data(), name.size() - 1);
    Request request(owner, settings, name, kFlags);
    if (!showDialog(request.dialog)) return std::nullopt;
    return gbk(name.data());
}

text::TextList openFiles(HWND owner, const platform::FileDialogSettings& settings)
{
    // Every character takes at least one byte of the program's text, so a buffer of as many
    // characters holds whatever fits in those bytes.
    std::vector<wchar_t> names(kChosenNamesLength, L'\0');
    Request request(owner, settings, names, kFlags | OFN_ALLOWMULTISELECT);
    text::TextList chosen;
    if (!showDialog(request.dialog)) return chosen;
    // The names come back as the folder and then each file name, zero-separated, or as one full
    // path when a single file is chosen.
    std::vector<Text> parts;
    std::size_t length = 1;
    for (const wchar_t* entry = names.data(); *entry != L'\0'; entry += std::wcslen(entry) + 1) {
        parts.push_back(gbk(entry));
        length += parts.back().size() + 1;
    }
    if (parts.empty() || length > kChosenNamesLength) return chosen;
    if (parts.size() == 1) {
        chosen.append(parts.front());
        return chosen;
    }
    // A root folder such as "D:\" ends in its separator already.
    const Text folder = text::fileNameOf(parts.front()).empty() ? parts.front() : parts.front() + "\\";
    for (std::size_t i = 1; i < parts.size(); ++i) chosen.append(folder + parts[i]);
    return chosen;
}

}  // namespace win32
