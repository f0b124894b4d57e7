#pragma once

#include "app/app.h"

void openAbout(App& app);
void aboutCreated(App& app);
void closeAbout(App& app);
