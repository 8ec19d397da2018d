// The captions of every window in English and Chinese, keyed by control.
// A window applies its table when it opens and, for the main window, at each
// language switch. The main window shows Chinese captions only for language
// value 1, while messages are Chinese for every value but 0; the other windows
// follow the job block's language byte as messages do.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "engine/texts.h"

namespace vnt {

struct caption {
    std::string_view control;
    bi_text text;
};
using caption_table = std::span<const caption>;

// The title of the main window (and the product title of the about box).
inline constexpr std::string_view product_name = "VNT-561B [64GB]";
inline constexpr std::string_view product_version = " V2.30";

// `LanguageSelectDisp`: 1 selects the Chinese captions, any other value English.
constexpr bool main_captions_chinese(std::uint8_t language) { return language == 1; }
// Every other window, as the messages: any value but 0 is Chinese.
constexpr bool dialog_captions_chinese(std::uint8_t language) { return language != 0; }

// The caption of `control`. A key the table does not hold is a fault of the
// code, not of the data: it throws std::out_of_range naming the key, so a
// window built with a misspelt or missing key fails its tests instead of
// showing an empty caption.
std::string_view caption_of(caption_table table, std::string_view control, bool chinese);

caption_table select_device_captions();
caption_table device_info_captions();
caption_table read_id_captions();
caption_table pins_read_captions();
caption_table device_detect_captions();
caption_table offline_download_captions();
caption_table option_captions();
caption_table spi_speed_captions();
caption_table message_box_captions();
caption_table about_captions();
caption_table manual_window_captions();
caption_table software_update_captions();
caption_table driver_install_captions();
caption_table password_captions();  // the production lock's password window

}  // namespace vnt
