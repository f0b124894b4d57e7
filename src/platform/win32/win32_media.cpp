#include "platform/win32/win32_media.h"

#include <string>

#include "platform/win32/wide_text.h"
#include "platform/win32/win32_system.h"

namespace win32 {

namespace {

// Replies and short paths come back in buffers of this many spaces and a zero byte: whatever the
// system leaves unwritten reads as spaces.
constexpr DWORD kBufferLength = 255;
// What a command sent without the media library answers: "the driver cannot be loaded".
constexpr std::uint32_t kNoMediaLibrary = 266;

template <typename Function>
Function lookUp(HMODULE library, const char* name)
{
    if (!library) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(library, name)));
}

}  // namespace

Win32Media::SendString Win32Media::sendString()
{
    if (!sendStringLooked_) {
        sendStringLooked_ = true;
        // Loaded for the rest of the run: devices opened through it stay with it.
        sendString_ = lookUp<SendString>(LoadLibraryW(L"winmm.dll"), "mciSendStringW");
    }
    return sendString_;
}

Win32Media::ShortPath Win32Media::shortPath()
{
    if (!shortPathLooked_) {
        shortPathLooked_ = true;
        shortPath_ = lookUp<ShortPath>(GetModuleHandleW(L"kernel32.dll"), "GetShortPathNameW");
    }
    return shortPath_;
}

std::uint32_t Win32Media::sendCommand(const Text& command)
{
    SendString send = sendString();
    return send ? send(wide(command).c_str(), nullptr, 0, nullptr) : kNoMediaLibrary;
}

Text Win32Media::queryCommand(const Text& command)
{
    std::wstring reply(kBufferLength, L' ');
    if (SendString send = sendString()) send(wide(command).c_str(), reply.data(), kBufferLength, nullptr);
    return gbk(reply.substr(0, reply.find(L'\0')));
}

Text Win32Media::shortPathName(const Text& path)
{
    ShortPath convert = shortPath();
    if (!convert) return {};
    std::wstring buffer(kBufferLength, L' ');
    // A result of the buffer's length or more is the size it would have needed: nothing written.
    const DWORD length = convert(wide(path).c_str(), buffer.data(), kBufferLength);
    if (length == 0 || length >= kBufferLength) return {};
    return gbk(buffer.substr(0, length));
}

Text Win32Media::tempFolder()
{
    return userTempFolder();
}

}  // namespace win32
