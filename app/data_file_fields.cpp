/*
 * Turns an image_origin into the data panel's two field texts. A file gives its path, marked when
 * edited, together with its checksum text. A chip read gives a fixed note, and a blank buffer
 * gives a hand-edit note or nothing.
 */
#include "app/data_file_fields.h"

#include "core/bi_text.h"

namespace vnt::app {
namespace {

constexpr bi_text edited_file{" (edited)", " (已修改)"};
constexpr bi_text from_chip{"(read from chip)", "(从芯片读取)"};
constexpr bi_text from_chip_edited{"(read from chip, edited)", "(从芯片读取，已修改)"};
constexpr bi_text edits_only{"(edited by hand)", "(手动编辑)"};

}  // namespace

data_file_fields data_file_shown(const image_origin& origin, bool chinese)
{
    switch (origin.source) {
    case image_source::file:
        // Only a file origin carries a checksum text; the chip and blank results leave it empty.
        return {origin.file + std::string(origin.edited ? edited_file.text(chinese) : ""), origin.file_sum_text};
    case image_source::chip: return {std::string((origin.edited ? from_chip_edited : from_chip).text(chinese)), {}};
    case image_source::blank: break;
    }
    // A blank source, and any source value the switch does not list, ends here.
    return {origin.edited ? std::string(edits_only.text(chinese)) : std::string(), {}};
}

}  // namespace vnt::app
