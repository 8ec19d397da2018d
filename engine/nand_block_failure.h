// The lines a failed block of an SPI NAND chip adds to its operation's
// failure. The programmer places the image on good blocks and reads through
// the chip's ECC without telling the software; all a reply carries is that a
// block was refused (a write) or came without its data (a read). On these
// chips that is most often a bad block with no good block left for it, or a
// page the ECC could not correct, so the line names the image block and its
// pages and says so, in lines that fit the message list.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/wusb.h"

namespace vnt {

// `address`: the 32 KiB image block; `result`: what ObjWrit or ObjRead
// returned. None for other chips and other results.
std::vector<std::string> nand_block_failure_lines(const wusb_def& job, std::uint32_t address, std::uint32_t result);

}  // namespace vnt
