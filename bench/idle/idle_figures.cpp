// Works a running program from outside for measure.sh. The window is "jingx" (the program's main
// window) or "idle" (idle_window's):
//   idle_figures figures <window>        prints the process's GDI objects and memory figures
//   idle_figures close <window>          closes the window as its close box would
//   idle_figures songs <folder> <name>…  chooses wave files through the music button's dialog
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ui/main_window.h"

namespace mainwin = ui::mainwin;

namespace {

bool waitFor(bool (*condition)(void*), void* data, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 50) {
        if (condition(data)) return true;
        Sleep(50);
    }
    return condition(data);
}

std::string besideMe(const char* name)
{
    char path[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::string own(path, length);
    return own.substr(0, own.find_last_of('\\') + 1) + name;
}

int figures(HWND window)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, processId);
    if (!process) return 1;
    // The probe is loaded by a thread of the program's own, which runs LoadLibraryA on its path:
    // kernel32 lies at the same address in every process.
    const std::string probe = besideMe("idle_figures_probe.dll");
    void* remotePath = VirtualAllocEx(process, nullptr, probe.size() + 1, MEM_COMMIT, PAGE_READWRITE);
    WriteProcessMemory(process, remotePath, probe.c_str(), probe.size() + 1, nullptr);
    auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "LoadLibraryA")));
    HANDLE thread = CreateRemoteThread(process, nullptr, 0, load, remotePath, 0, nullptr);
    if (!thread) return 1;
    WaitForSingleObject(thread, 30000);
    CloseHandle(thread);
    VirtualFreeEx(process, remotePath, 0, MEM_RELEASE);
    CloseHandle(process);

    char path[MAX_PATH];
    const DWORD folder = GetTempPathA(MAX_PATH, path);
    std::snprintf(path + folder, MAX_PATH - folder, "jingx-figures-%lu.txt", processId);
    FILE* file = std::fopen(path, "r");
    if (!file) return 1;
    char line[256];
    while (std::fgets(line, sizeof line, file)) std::fputs(line, stdout);
    std::fclose(file);
    DeleteFileA(path);
    return 0;
}

HWND g_dialog = nullptr;
const char kDialogTitle[] = "请选择您喜欢的多个音乐……";

bool dialogOpen(void*)
{
    return (g_dialog = FindWindowA(nullptr, kDialogTitle)) != nullptr;
}

bool textEmpty(void* box)
{
    return GetWindowTextLengthA(static_cast<HWND>(box)) == 0;
}

bool dialogGone(void*)
{
    return !IsWindow(g_dialog);
}

int songs(HWND main, const std::string& folder, const std::string& quotedNames)
{
    HWND button = GetDlgItem(main, mainwin::按钮8);
    if (!button) return 1;
    PostMessageA(button, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(2, 2));
    PostMessageA(button, WM_RBUTTONUP, 0, MAKELPARAM(2, 2));
    if (!waitFor(dialogOpen, nullptr, 10000)) return 1;
    HWND nameBox = GetDlgItem(g_dialog, 0x47C);
    if (!nameBox) nameBox = GetDlgItem(g_dialog, 0x480);
    if (!nameBox) return 1;
    SendMessageA(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    SendMessageA(g_dialog, WM_COMMAND, IDOK, 0);
    if (!waitFor(textEmpty, nameBox, 10000)) return 1;
    SendMessageA(nameBox, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(quotedNames.c_str()));
    PostMessageA(g_dialog, WM_COMMAND, IDOK, 0);
    return waitFor(dialogGone, nullptr, 10000) ? 0 : 1;
}

}  // namespace

HWND windowNamed(const std::string& name)
{
    return FindWindowA(nullptr, name == "idle" ? "idle window" : "青禾工坊——景匣");
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fputs("usage: idle_figures figures|close jingx|idle | songs <folder> <name>...\n", stderr);
        return 2;
    }
    const std::string command = argv[1];
    if (command == "songs") {
        std::string names;
        for (int i = 3; i < argc; ++i) names += std::string(names.empty() ? "" : " ") + "\"" + argv[i] + "\"";
        return songs(windowNamed("jingx"), argv[2], names);
    }
    HWND window = windowNamed(argv[2]);
    if (!window) return 1;
    if (command == "figures") return figures(window);
    if (command == "close") {
        PostMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    }
    return 2;
}
