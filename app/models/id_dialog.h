// The chip-ID mismatch window: the two IDs, which buttons it offers and their
// colours. It opens with the answer END, which closing the window keeps; an
// ID that could not be read closes it at once.
#pragma once

#include <string>

#include "app/models/colour.h"
#include "engine/operator_desk.h"

namespace vnt {

inline constexpr std::uint32_t id_not_read = 0xFFFFFE;

struct id_dialog_view {
    std::string read_id;  // "00EF 4017"
    std::string library_id;
    bool save_enabled = false;  // only while the database holds no ID
    bool closes_at_once = false;
    id_answer initial_answer = id_answer::end;
};

id_dialog_view id_dialog(const id_question& question);

struct button_colours {
    rgb background;
    rgb text;
    friend bool operator==(const button_colours&, const button_colours&) = default;
};

// END blue, SKIP dark red, an enabled Save green, all with white text; a
// disabled Save keeps the system's colours (nothing).
button_colours id_button_colours(id_answer button);

}  // namespace vnt
