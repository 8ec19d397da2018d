#include "app/image_load.h"

#include "core/globals.h"
#include "core/bi_text.h"
#include "engine/verify_extent.h"
#include "features/programming_area.h"
#include "files/image_rules.h"

namespace vnt::app {

namespace {

constexpr bi_text security_left_out{
    "The file does not cover the security registers: they are left out of the job !",
    "文件未覆盖安全寄存器区域：安全寄存器不参与本次烧录!"};

}  // namespace

image_view load_image_file(const std::filesystem::path& path, int filter)
{
    image_view view{OpenfileBinHex(path, filter)};
    // A Verify compares what the file covers; after a failed load the whole chip.
    set_verify_extent(view.file.loaded ? std::optional(view.file.length) : std::nullopt);
    const std::uint64_t covered = std::uint64_t{wusb.chip_size()} + wusb.secreg_size();
    if (!view.file.loaded || wusb.secreg_on() != 1 || view.file.length >= covered)
        return view;
    security_area_click(wusb, false);
    view.security_switched_off = true;
    view.file.log.push_back({log_colour::warning, security_left_out.in(wusb)});
    view.file.buffer_sum_text = userDataCheckSum();
    return view;
}

}  // namespace vnt::app
