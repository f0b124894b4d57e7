// The preview area: automatic rotation, manual stepping, the custom picture and the two sources.
#pragma once

#include "app/app.h"

void selectSystemSource(App& app);
void selectPackSource(App& app);
void rotationTick(App& app);
void stepUp(App& app);
void stepDown(App& app);
void showManualPicture(App& app);
void toggleManualMode(App& app);
void chooseCustomPicture(App& app);
