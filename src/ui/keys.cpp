#include "ui/keys.h"

#include <vector>

namespace ui {

using platform::ControlDesign;
using platform::ControlId;
using platform::ControlKind;

ControlId enterTarget(std::span<const ControlDesign> rows, ControlId focused)
{
    ControlId first = platform::kWindowItself;
    for (const ControlDesign& row : rows) {
        if (row.kind != ControlKind::DefaultButton) continue;
        if (row.id == focused) return row.id;
        if (first == platform::kWindowItself) first = row.id;
    }
    return first;
}

ControlId tabTarget(std::span<const ControlDesign> rows, ControlId focused, bool back,
                    const std::function<bool(ControlId)>& shown)
{
    std::vector<ControlId> stops;
    std::size_t current = stops.max_size();
    for (const ControlDesign& row : rows) {
        if (!row.tabStop || !shown(row.id)) continue;
        if (row.id == focused) current = stops.size();
        stops.push_back(row.id);
    }
    if (stops.empty()) return platform::kWindowItself;
    if (current == stops.max_size()) return back ? stops.back() : stops.front();
    return stops[(current + (back ? stops.size() - 1 : 1)) % stops.size()];
}

}  // namespace ui
