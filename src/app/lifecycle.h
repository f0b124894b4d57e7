#pragma once

#include "app/app.h"

void initState(App& app);
void mainWindowCreated(App& app);
void mainWindowDestroying(App& app);
void releaseState(App& app);

// Start-up to the end of the event loop; the process exit code.
int runApplication(platform::WindowRuntime& ui, platform::Files& files, platform::System& system,
                   platform::Desktop& desktop, platform::Media& media, platform::Clock& clock);

// The text of the message box shown when the window layer fails fatally.
Text fatalErrorText(int code, const Text& message);
