#include "platform/win32/win32_media.h"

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
        sendString_ = lookUp<SendString>(LoadLibraryA("winmm.dll"), "mciSendStringA");
    }
    return sendString_;
}

Win32Media::ShortPath Win32Media::shortPath()
{
    if (!shortPathLooked_) {
        shortPathLooked_ = true;
        shortPath_ = lookUp<ShortPath>(GetModuleHandleA("kernel32.dll"), "GetShortPathNameA");
    }
    return shortPath_;
}

std::uint32_t Win32Media::sendCommand(const Text& command)
{
    SendString send = sendString();
    return send ? send(command.c_str(), nullptr, 0, nullptr) : kNoMediaLibrary;
}

Text Win32Media::queryCommand(const Text& command)
{
    char reply[kBufferLength + 1];
    FillMemory(reply, kBufferLength, ' ');
    reply[kBufferLength] = '\0';
    if (SendString send = sendString()) send(command.c_str(), reply, kBufferLength, nullptr);
    return reply;
}

Text Win32Media::shortPathName(const Text& path)
{
    ShortPath convert = shortPath();
    if (!convert) return {};
    char buffer[kBufferLength + 1];
    FillMemory(buffer, kBufferLength, ' ');
    buffer[kBufferLength] = '\0';
    // A result of the buffer's length or more is the size it would have needed: nothing written.
    const DWORD length = convert(path.c_str(), buffer, kBufferLength);
    if (length == 0 || length >= kBufferLength) return {};
    return buffer;
}

Text Win32Media::tempFolder()
{
    char folder[MAX_PATH + 1];
    const DWORD length = GetTempPathA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder) return {};
    return Text(folder, length);
}

}  // namespace win32
