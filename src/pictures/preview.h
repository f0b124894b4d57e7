// The preview area: automatic rotation, manual stepping, the custom picture and the two sources.
#pragma once

#include "state/app_state.h"

namespace pictures {

void selectSystemSource(state::App& app);
void selectPackSource(state::App& app);
void rotationTick(state::App& app);
void stepUp(state::App& app);
void stepDown(state::App& app);
void showManualPicture(state::App& app);
void toggleManualMode(state::App& app);
void chooseCustomPicture(state::App& app);
// The boxes show the previews made for them since; after a change of scale, previews are made
// anew at the boxes' new sizes.
void showMadePreviews(state::App& app);
void showPreviewsAgain(state::App& app);

}  // namespace pictures
