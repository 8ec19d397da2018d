/*
 * Edits the serial-number settings held in the job block and keeps the start value in step with
 * the image buffer. Width and address changes copy the image bytes at the address into the job's
 * start value and then check the address, replacing a refused one with 0x20. Editing a byte copies
 * the start value back into the image. Check results collect in messages_, and ok and cancel
 * decide whether the dialog may close.
 */
#include "features/serial_number.h"

#include <algorithm>

#include "core/bi_text.h"
#include "core/decimal_text.h"
#include "core/hex_text.h"
#include "core/text_convert.h"

namespace vnt {

namespace {

constexpr std::uint32_t max_step = 255;
constexpr std::size_t row_length = 8;
constexpr const char* reset_address_text = "00000020";

constexpr bi_text beyond_device_end{"(set of address+byteSize) > (Device address)",
                                    "(设置的地址+字节宽长) 大于 (器件地址)"};
constexpr bi_text beyond_device{"(set of address) > (Device address)", "(设置的地址) 大于 (器件地址)"};
constexpr bi_text crosses_block{"(set of address+byteSize) > (32767 address)",
                                "(设置的地址+字节宽长) 大于 (32768地址)"};
constexpr bi_text error_title{"error", "错误"};
constexpr bi_text disabled_line1{"SerialNumEnable select = false !", "滚动码开关，没有打开 !"};
constexpr bi_text disabled_line2{"Re select SerialNumEnable = true ", "重新打开滚动码开关，再试！"};
constexpr bi_text no_quantity_line1{"cruuent Product Qty select = 0 !", "当前生产数量是 = 0 个"};
constexpr bi_text no_quantity_line2{"Product Qty Must > 0 ", "生产数量必须 > 0 个 "};

bool width_valid(std::uint8_t width) { return width >= 1 && width <= serial_max_width; }

// The refusal for a number of `width` bytes at `addr` on a chip of `size`
// bytes, or nothing when it is accepted. The number must lie inside the chip
// and, on chips above 32 KiB, inside one 32 KiB block.
const bi_text* address_refusal(std::uint64_t addr, std::uint64_t width, std::uint64_t size)
{
    // The sum is done in 64 bits, so an address near 0xFFFFFFFF cannot wrap past the checks.
    const std::uint64_t end = addr + width;
    if (size <= serial_block)
        return end > size ? &beyond_device_end : nullptr;
    if (addr >= size)
        return &beyond_device;
    // On a 64 KiB chip, address 32760 with width 16 ends at 32776, past the boundary 32768, so it
    // is refused. Address 32752 ends exactly at 32768 and passes.
    const std::uint64_t next_boundary = (addr / serial_block + 1) * serial_block;
    if (next_boundary < end)
        return &crosses_block;
    return end > size ? &beyond_device_end : nullptr;
}

}  // namespace

serial_number_editor::serial_number_editor(wusb_def& job, std::span<std::uint8_t> image) : job_(job), image_(image) {}

void serial_number_editor::open()
{
    // set_width refuses bad widths without storing them, so an out-of-range stored width has to be
    // replaced first.
    if (!width_valid(job_.sn_size()))
        job_.set_sn_size(1);
    address_text_ = decToHex(job_.sn_addr());
    set_width(std::to_string(job_.sn_size()));  // mirrors the start value and checks the address
    set_step(std::to_string(job_.sn_step()));
}

void serial_number_editor::set_enabled(bool ticked) { job_.set_sn_enable(ticked ? 1 : 0); }

bool serial_number_editor::set_width(std::string_view text)
{
    const std::uint32_t width = sysDecToInt(text);
    if (width < 1 || width > serial_max_width)
        return false;
    job_.set_sn_size(static_cast<std::uint8_t>(width));
    // The image is the source here: the start value is reloaded from the bytes at the current
    // address.
    show_start_value();
    messages_.clear();
    check_address(true);
    return true;
}

void serial_number_editor::set_address(std::string_view text)
{
    address_text_ = aA_str(text);
    job_.set_sn_addr(hexToInt(address_text_));
    show_start_value();
    check_address(true);
}

std::string serial_number_editor::set_step(std::string_view text)
{
    const std::uint32_t step = sysDecToInt(text);
    // Steps of 0 or above 255 store 1. An accepted text is returned as typed, not reformatted.
    if (step == 0 || step > max_step) {
        job_.set_sn_step(1);
        return "1";
    }
    job_.set_sn_step(step);
    return std::string(text);
}

void serial_number_editor::set_quantity(std::string_view text) { job_.set_sn_count(sysDecToInt(text)); }

void serial_number_editor::edit_byte(std::size_t index, std::string_view text)
{
    if (index >= serial_max_width)
        return;
    // Texts of other lengths leave the byte unchanged, but the whole mirrored start value is still
    // written back to the image.
    if (text.size() == 2)
        job_.sn_data()[index] = hexToUchar(aA_str(text));
    write_start_value();
}

std::optional<message_box_text> serial_number_editor::ok() const
{
    // The enable flag is checked before the quantity, so a disabled feature with quantity 0
    // reports only the first problem.
    if (job_.sn_enable() != 1)
        return message_box_text{error_title.in(job_), disabled_line1.in(job_), disabled_line2.in(job_)};
    if (job_.sn_count() == 0)
        return message_box_text{error_title.in(job_), no_quantity_line1.in(job_), no_quantity_line2.in(job_)};
    return std::nullopt;
}

void serial_number_editor::cancel()
{
    if (job_.sn_enable() == 1)
        job_.set_sn_enable(0);
}

std::size_t serial_number_editor::enabled_bytes() const { return job_.sn_size(); }

std::array<std::string, 2> serial_number_editor::row_addresses() const
{
    const std::uint32_t addr = job_.sn_addr();
    // The dialog shows two rows of eight bytes, so the second row's address is eight past the
    // start.
    return {decToHex1b(addr, 8), decToHex1b(addr + row_length, 8)};
}

std::string serial_number_editor::byte_text(std::size_t index) const
{
    return index < serial_max_width ? decTo2Hex(job_.sn_data()[index]) : std::string();
}

// The part of the 16 mirrored bytes that lies inside the image buffer.
std::span<std::uint8_t> serial_number_editor::mirror() const
{
    const std::uint64_t addr = job_.sn_addr();
    // An address past the image gives an empty span, so copies in both directions do nothing. Near
    // the end, only the bytes up to the image end are mirrored: address 0xFF8 in a 0x1000-byte
    // image gives 8.
    if (addr >= image_.size())
        return {};
    return image_.subspan(static_cast<std::size_t>(addr),
                          std::min<std::size_t>(serial_max_width, image_.size() - addr));
}

void serial_number_editor::show_start_value()
{
    const auto image_bytes = mirror();
    // Only the mirrored length is copied; higher start-value bytes keep what they held.
    std::ranges::copy(image_bytes, job_.sn_data().begin());
}

void serial_number_editor::write_start_value()
{
    const auto image_bytes = mirror();
    std::copy_n(job_.sn_data().begin(), image_bytes.size(), image_bytes.begin());
}

void serial_number_editor::check_address(bool may_reset)
{
    const std::uint32_t size = job_.chip_size();
    const bi_text* refusal = address_refusal(job_.sn_addr(), job_.sn_size(), size);
    if (refusal != nullptr) {
        // A refusal replaces any earlier messages with this single line.
        messages_.clear();
        messages_.push_back({log_colour::ng, refusal->in(job_)});
        // The reset address is checked once more; on a chip too small even
        // for it the refusal stands without another reset.
        if (may_reset) {
            address_text_ = reset_address_text;
            job_.set_sn_addr(serial_default_addr);
            show_start_value();
            check_address(false);
        }
        return;
    }
    // An accepted address is reported only on chips above 32 KiB, and the line is appended rather
    // than replacing earlier ones.
    if (size > serial_block)
        messages_.push_back({log_colour::ok, "you set address = 0x" + address_text_});
}

}  // namespace vnt
