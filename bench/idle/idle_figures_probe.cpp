// Loaded into a running process by idle_figures: writes the process's GDI object count and its
// memory figures to "jingx-figures-<process ID>.txt" in the temporary folder, then declines to
// stay loaded.
#include <windows.h>
#include <psapi.h>

#include <cstdio>

namespace {

unsigned gdiObjects()
{
    if (const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS)) return counted;
    // Wine answers the call above with 0, but takes a handle's table index alone in place of the
    // handle: every index is asked for the type of its object.
    unsigned count = 0;
    for (ULONG_PTR index = 1; index <= 0xFFFF; ++index) {
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++count;
    }
    return count;
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH) return TRUE;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    char text[256];
    const int length = std::snprintf(text,
                                     sizeof text,
                                     "gdi_objects %u\nworking_set_kib %zu\npeak_working_set_kib %zu\nprivate_kib %zu\n",
                                     gdiObjects(),
                                     static_cast<size_t>(memory.WorkingSetSize / 1024),
                                     static_cast<size_t>(memory.PeakWorkingSetSize / 1024),
                                     static_cast<size_t>(memory.PagefileUsage / 1024));
    char path[MAX_PATH];
    const DWORD folder = GetTempPathA(MAX_PATH, path);
    std::snprintf(path + folder, MAX_PATH - folder, "jingx-figures-%lu.txt", GetCurrentProcessId());
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        DWORD written = 0;
        WriteFile(file, text, static_cast<DWORD>(length), &written, nullptr);
        CloseHandle(file);
    }
    return FALSE;
}
