// Start-up and shutdown of the program, and the steps that open and close its main window.
#pragma once

#include "state/app_state.h"

namespace app {

void initState(state::App& app);
void mainWindowCreated(state::App& app);
void mainWindowDestroying(state::App& app);
void releaseState(state::App& app);

// Start-up to the end of the event loop; the process exit code.
int runApplication(platform::WindowRuntime& windows, platform::Files& files, platform::System& system,
                   platform::Desktop& desktop, platform::Media& media, platform::Clock& clock);

// The text of the message box shown when the window layer fails fatally.
text::Text fatalErrorText(int code, const text::Text& message);

}  // namespace app
