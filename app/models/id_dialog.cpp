/*
 * Builds the chip-ID mismatch window from the engine's question, both IDs as decToHex text, and
 * gives each answer button its colours.
 */
#include "app/models/id_dialog.h"

#include "core/hex_text.h"

namespace vnt {
namespace {

constexpr rgb white{255, 255, 255};

}  // namespace

id_dialog_view id_dialog(const id_question& question)
{
    id_dialog_view view;
    view.read_id = decToHex(question.read_id);
    view.library_id = decToHex(question.database_id);
    view.closes_at_once = question.read_id == id_not_read;
    // Save is offered only when the window stays open and the question allows it, so an unread ID
    // never offers Save.
    view.save_enabled = !view.closes_at_once && question.save_enabled;
    return view;
}

button_colours id_button_colours(id_answer button)
{
    switch (button) {
    case id_answer::end: return {{0, 0, 255}, white};
    case id_answer::skip: return {{192, 0, 0}, white};
    case id_answer::save: break;
    }
    // Save falls through to green here, whatever its enabled state.
    return {{0, 128, 0}, white};
}

}  // namespace vnt
