// The captions of the buffer editor and its goto, fill and copy dialogs.
#pragma once

#include "app/models/captions.h"

namespace vnt {

caption_table buffer_edit_captions();
caption_table buffer_goto_captions();
caption_table buffer_fill_captions();
caption_table buffer_copy_captions();

}  // namespace vnt
