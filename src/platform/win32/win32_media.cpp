#include "platform/win32/win32_media.h"

#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_system_libraries.h"

namespace win32 {

namespace {

// Replies and short paths come back in buffers of this many spaces and a zero byte: whatever the
// system leaves unwritten reads as spaces.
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
    std::wstring buffer(kBufferLength, L' ');
    // A result of the buffer's length or more is the size it would have needed: nothing written.
    const DWORD length = GetShortPathNameW(wide(path).c_str(), buffer.data(), kBufferLength);
    if (length == 0 || length >= kBufferLength) return {};
    return gbk(buffer.substr(0, length));
}

}  // namespace win32
