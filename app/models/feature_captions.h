// The captions of the chip-feature windows: the register editor, the
// serial-number settings, UID encryption and the NAND options with their
// partition entry boxes. Like the other windows they follow the job block's
// language byte.
#pragma once

#include "app/models/captions.h"

namespace vnt {

caption_table register_editor_captions();
caption_table serial_number_captions();
caption_table uid_encryption_captions();
caption_table nand_options_captions();
caption_table partition_entry_captions();

}  // namespace vnt
