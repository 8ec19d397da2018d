/*
 * Picks a text's Chinese form when the job's language byte is nonzero, otherwise English.
 */
#include "engine/texts.h"

#include "core/globals.h"

namespace vnt {

std::string_view pick(const bi_text& text) { return job_language() != 0 ? text.zh : text.en; }

}  // namespace vnt
