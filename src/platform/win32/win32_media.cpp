#include "platform/win32/win32_media.h"

#include <string>

#include "platform/win32/long_paths.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/win32_system_libraries.h"

namespace win32 {

namespace {

// Replies come back in buffers of this many spaces and a zero byte: whatever the system leaves
// unwritten reads as spaces. A command has room for a short path no longer than that either.
constexpr DWORD kBufferLength = 255;
// What a command sent without the media library answers: "the driver cannot be loaded".
constexpr std::uint32_t kNoMediaLibrary = 266;

}  // namespace

std::uint32_t Win32Media::sendCommand(const Text& command)
{
    const auto send = lookup::mciSendStringW();
    return send ? send(wide(command).c_str(), nullptr, 0, nullptr) : kNoMediaLibrary;
}

Text Win32Media::queryCommand(const Text& command)
{
    std::wstring reply(kBufferLength, L' ');
    if (const auto send = lookup::mciSendStringW()) send(wide(command).c_str(), reply.data(), kBufferLength, nullptr);
    return gbk(reply.substr(0, reply.find(L'\0')));
}

Text Win32Media::shortPathName(const Text& path)
{
    // Asked in the extended form, a path of any length gets its short form, in that form too.
    const std::wstring asked = extendedPath(wide(path));
    const DWORD needed = GetShortPathNameW(asked.c_str(), nullptr, 0);
    if (needed == 0) return {};
    std::wstring buffer(needed, L'\0');
    // A result of the buffer's length or more is the size it would have needed: nothing written.
    const DWORD length = GetShortPathNameW(asked.c_str(), buffer.data(), needed);
    if (length == 0 || length >= needed) return {};
    buffer.resize(length);
    // Where the drive keeps no short names, a deep path stays too long for the media interface.
    const std::wstring shortForm = ordinaryPath(buffer);
    if (shortForm.size() >= kBufferLength) return {};
    return gbk(shortForm);
}

}  // namespace win32
