// The system facility's contract, on the fake the logic tests use and, under Wine, on the real
// system: the names the program builds paths from.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "contract_suite.h"
#include "fakes/fake_system.h"
#include "platform/posix/posix_files.h"
#include "temp_folder.h"

#ifdef _WIN32
#include "platform/win32/win32_files.h"
#include "platform/win32/win32_system.h"
#endif

using text::Text;

namespace {

struct SystemUnderTest {
    std::unique_ptr<platform::System> system;
    std::unique_ptr<platform::Files> files;  // where its folders can be looked at
};

SystemUnderTest makeFake(const std::filesystem::path& root)
{
    auto system = std::make_unique<FakeSystem>();
    auto files = std::make_unique<posix::PosixFiles>(root);
    std::filesystem::create_directories(files->hostPath(system->temporaryFolder));
    return {std::move(system), std::move(files)};
}

#ifdef _WIN32
SystemUnderTest makeWin32(const std::filesystem::path&)
{
    return {std::make_unique<win32::Win32System>(), std::make_unique<win32::Win32Files>()};
}
#endif

using SystemMaker = Implementation<SystemUnderTest, const std::filesystem::path&>;

class SystemTest : public ::testing::TestWithParam<SystemMaker> {
protected:
    TempFolder root;
    SystemUnderTest subject = GetParam().make(root.path());
    platform::System& system = *subject.system;
};

// Paths are built by adding a backslash and a name.
TEST_P(SystemTest, FoldersComeWithoutATrailingBackslashAndTheTemporaryOneIsThere)
{
    for (const Text& folder : {system.windowsFolder(), system.tempFolder()}) {
        ASSERT_FALSE(folder.empty());
        EXPECT_NE(folder.back(), '\\') << folder;
    }
    EXPECT_TRUE(subject.files->isFolder(system.tempFolder()));
}

const SystemMaker kMakers[] = {
    {"fake", makeFake},
#ifdef _WIN32
    {"win32", makeWin32},
#endif
};

RUN_CONTRACT_SUITE(SystemTest, kMakers);

}  // namespace
