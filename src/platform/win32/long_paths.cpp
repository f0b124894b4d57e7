#include "platform/win32/long_paths.h"

namespace win32 {

namespace {

constexpr std::wstring_view kExtended = L"\\\\?\\";
constexpr std::wstring_view kExtendedShare = L"\\\\?\\UNC\\";

// "D:\..."
bool startsWithDrive(std::wstring_view path)
{
    return path.size() >= 3 && ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z')) &&
           path[1] == L':' && path[2] == L'\\';
}

}  // namespace

std::wstring extendedPath(std::wstring_view path)
{
    if (path.size() < kExtendedFormFrom) return std::wstring(path);
    if (startsWithDrive(path)) return std::wstring(kExtended).append(path);
    // "\\server\share\...", and not "\\?\..." or "\\.\...", which name no share.
    if (path.starts_with(L"\\\\") && path[2] != L'?' && path[2] != L'.' && path[2] != L'\\') {
        return std::wstring(kExtendedShare).append(path.substr(2));
    }
    return std::wstring(path);
}

std::wstring ordinaryPath(std::wstring_view path)
{
    if (path.starts_with(kExtendedShare)) return L"\\\\" + std::wstring(path.substr(kExtendedShare.size()));
    if (path.starts_with(kExtended) && startsWithDrive(path.substr(kExtended.size()))) {
        return std::wstring(path.substr(kExtended.size()));
    }
    return std::wstring(path);
}

}  // namespace win32
