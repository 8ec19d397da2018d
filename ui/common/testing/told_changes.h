// The changes a window model was told, in order: what a dialog under test
// would have the main window's parts show.
#pragma once

#include <vector>

#include "app/models/window_model.h"

namespace vnt::ui::testing {

struct told_changes : std::vector<app::window_change> {
    explicit told_changes(app::window_model& model)
    {
        model.subscribe([this](app::window_change what) { push_back(what); });
    }
    told_changes(const told_changes&) = delete;
    told_changes& operator=(const told_changes&) = delete;
};

}  // namespace vnt::ui::testing
