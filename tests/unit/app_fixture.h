// An App over recording fakes and a real temporary folder standing in for the drives.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "app/lifecycle.h"
#include "app/wiring.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_desktop.h"
#include "fakes/fake_media.h"
#include "fakes/fake_program_claim.h"
#include "fakes/fake_system.h"
#include "fakes/fake_window_runtime.h"
#include "packs/folders.h"
#include "platform/posix/posix_files.h"
#include "state/app_state.h"
#include "temp_folder.h"

class AppFixture : public ::testing::Test {
protected:
    TempFolder drives;
    posix::PosixFiles files{drives.path()};
    FakeSystem system;
    FakeWindowRuntime ui;
    FakeDesktop desktop;
    FakeMedia media;
    FakeClock clock;
    FakeSession session;
    FakeProgramClaim claim{session};
    state::App app = appOver(ui);

    AppFixture()
    {
        std::filesystem::create_directories(files.hostPath(system.temporaryFolder));
        ui.files = &files;
        app::initState(app);
    }

    // An App over these fakes and the given window runtime; its state is not yet made.
    state::App appOver(platform::WindowRuntime& runtime)
    {
        return state::makeApp(
            runtime, files, system, desktop, media, clock, claim, packs::resolveFolders(system, files));
    }

    // Each file holds its own path, so bytes shown in a box tell which file they came from.
    void makeFile(const text::Text& path)
    {
        const auto host = files.hostPath(path);
        std::filesystem::create_directories(host.parent_path());
        std::ofstream(host) << path;
    }
    static text::Bytes contentOf(const text::Text& path) { return text::Bytes(path.begin(), path.end()); }
    // Every file and folder in the folder, in the order the listing gives.
    std::vector<text::Text> namesIn(const text::Text& folder)
    {
        std::vector<text::Text> names;
        auto listing = files.newListing();
        const auto mode = platform::ListMode::Everything;
        for (text::Text name = listing->start(folder + "\\*", mode); !name.empty(); name = listing->next(mode)) {
            if (name != "." && name != "..") names.push_back(name);
        }
        return names;
    }
};

// The same App with the main window loaded and its events answered by the wiring table, as when
// the program runs.
class RunningAppFixture : public AppFixture {
protected:
    app::WiredEvents events{app};

    void SetUp() override
    {
        ui.setEventSink(&events);
        ui.loadWindow(ui::MainWindow);
    }
};
