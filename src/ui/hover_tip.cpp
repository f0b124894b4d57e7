#include "ui/hover_tip.h"

void showHoverTip(App& app, platform::ControlId control, const Text& text)
{
    app.ui.addTip(control, text, /*balloon=*/true, /*centred=*/true);
    app.ui.setTipTextColour(platform::rgb(0, 0, 255));
}
