// An App over recording fakes and a real temporary folder standing in for the drives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/lifecycle.h"
#include "app/wiring.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_media.h"
#include "fakes/fake_system.h"
#include "fakes/fake_window_runtime.h"
#include "platform/posix/posix_files.h"
#include "temp_folder.h"

class AppFixture : public ::testing::Test {
protected:
    TempFolder drives;
    posix::PosixFiles files{drives.path()};
    FakeSystem system{files};
    FakeWindowRuntime ui;
    FakeDesktop desktop;
    FakeMedia media;
    FakeClock clock;
    App app = appOver(ui);

    AppFixture() { initState(app); }

    // An App over these fakes and the given window runtime; its state is not yet made.
    App appOver(platform::WindowRuntime& runtime)
    {
        return makeApp(runtime, files, system, desktop, media, clock, resolveFolders(system));
    }

    // Each file holds its own path, so bytes shown in a box tell which file they came from.
    void makeFile(const Text& path)
    {
        const auto host = files.hostPath(path);
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host) << path;
    }
    static Bytes contentOf(const Text& path) { return Bytes(path.begin(), path.end()); }
};

// The same App with the main window loaded and its events answered by the wiring table, as when
// the program runs.
class RunningAppFixture : public AppFixture {
protected:
    WiredEvents events{app};

    void SetUp() override
    {
        ui.setEventSink(&events);
        ui.loadWindow(platform::WindowId::Main);
    }
};
