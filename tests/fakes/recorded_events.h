// An event sink that keeps every event a window runtime reports, in order.
#pragma once

#include <algorithm>
#include <tuple>
#include <vector>

#include "platform/window_runtime.h"

class RecordedEvents final : public platform::EventSink {
public:
    using Seen = std::tuple<platform::WindowId, platform::ControlId, platform::Event>;
    std::vector<Seen> seen;

    void onEvent(platform::WindowId window, platform::ControlId control, platform::Event event) override
    {
        seen.emplace_back(window, control, event);
    }
    long count(platform::WindowId window, platform::ControlId control, platform::Event event) const
    {
        return std::count(seen.begin(), seen.end(), Seen{window, control, event});
    }
};
