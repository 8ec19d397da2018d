#pragma once

#include <optional>
#include <string>

#include "combination/merge/image_bytes.h"
#include "combination/merge/image_reader.h"
#include "combination/merge/merged_image.h"
#include "combination/merge/output_target.h"

namespace vnt::combination {

enum class box_style { plain, information, warning, error };

// A message box for the operator.
struct notice {
    box_style style;
    std::string text;
};

// The window's fields as typed, and the input types remembered from browsing.
struct merge_request {
    std::string path1;
    std::string path2;
    std::string start1;
    std::string start2;
    std::string fill;
    input_type type1 = input_type::by_content;
    input_type type2 = input_type::by_content;
};

struct prepared_merge {
    image_bytes image;
    std::optional<notice> refusal;  // set when the merge stops before saving
};

// Checks the fields, reads both inputs and builds the merged image.
prepared_merge prepare_merge(const merge_request& request, const image_allocator& allocate = allocate_filled);

// Writes the merged image and returns the success or error box.
notice save_merge(const image_bytes& image, const output_target& target);

}  // namespace vnt::combination
