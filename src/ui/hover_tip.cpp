#include "ui/hover_tip.h"

#include "ui/designs.h"

namespace ui {

void showHoverTip(platform::WindowRuntime& windows, platform::ControlId control, const text::Text& text)
{
    windows.addTip(MainWindow, control, text, /*balloon=*/true, /*centred=*/true);
    windows.setTipTextColour(platform::rgb(0, 0, 255));
}

}  // namespace ui
