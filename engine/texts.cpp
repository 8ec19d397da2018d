#include "engine/texts.h"

#include "core/globals.h"

namespace vnt {

std::string_view pick(const bi_text& text)
{
    return wusb.chinese() ? text.zh : text.en;
}

}  // namespace vnt
