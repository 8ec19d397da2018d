/*
 * Builds three message lines for an SPI NAND image block whose write or read failed with result 4.
 * The lines name the block's byte range, its page range and the likely cause.
 */
#include "engine/nand_block_failure.h"

#include "core/hex_text.h"
#include "engine/texts.h"

namespace vnt {

namespace {

constexpr std::uint32_t image_block = 32768;
constexpr std::uint32_t refused_or_short = 4;  // ObjWrit: refused twice; ObjRead: data phase short

constexpr bi_text block_word{"Block 0x", "数据块 0x"};
constexpr bi_text pages_word{"NAND pages ", "NAND 页 "};
constexpr bi_text likely_cause{"Likely cause: bad block or ECC", "可能原因：坏块或ECC错误"};

}  // namespace

std::vector<std::string> nand_block_failure_lines(const wusb_def& job, std::uint32_t address, std::uint32_t result)
{
    const std::uint32_t page = job.nand_page_size();
    // A page size of zero returns no lines, so nothing is divided by it.
    if (job.chip_type() != chip_spi_nand || page == 0 || result != refused_or_short)
        return {};
    // Worked example: address 0x8000 with 2048-byte pages gives the block 0x8000 to 0xFFFF and
    // pages 16 to 31.
    const std::uint32_t last = address + image_block - 1;
    return {std::string(pick(block_word)) + decToHex1b(address, 8) + "-0x" + decToHex1b(last, 8),
            std::string(pick(pages_word)) + std::to_string(address / page) + "-" + std::to_string(last / page),
            std::string(pick(likely_cause))};
}

}  // namespace vnt
