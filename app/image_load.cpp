#include "app/image_load.h"

#include "core/bi_text.h"
#include "core/globals.h"
#include "engine/verify_extent.h"
#include "features/programming_area.h"
#include "files/image_rules.h"

namespace vnt::app {

namespace {

constexpr bi_text security_left_out{"The file does not cover the security registers: they are left out of the job !",
                                    "文件未覆盖安全寄存器区域：安全寄存器不参与本次烧录!"};

// A file that ends before the end of the security-register area brings no
// data for the registers: the area leaves the job. True when it did.
bool leave_out_uncovered_registers(image_load_result& file)
{
    const std::uint64_t covered = std::uint64_t{wusb.chip_size()} + wusb.secreg_size();
    if (wusb.secreg_on() != 1 || file.length >= covered)
        return false;
    security_area_click(wusb, false);
    file.log.push_back({log_colour::warning, security_left_out.in(wusb)});
    file.buffer_sum_text = userDataCheckSum();
    return true;
}

}  // namespace

image_view load_image_file(const std::filesystem::path& path, int filter)
{
    image_view view{OpenfileBinHex(path, filter)};
    if (!view.file.loaded)
        return view;  // refused: the buffer, the fields, the job and the verify extent are as they were
    // A Verify compares what the file covers.
    set_verify_extent(view.file.length);
    view.security_switched_off = leave_out_uncovered_registers(view.file);
    return view;
}

}  // namespace vnt::app
