#include "app/data_file_fields.h"

#include <utility>

namespace vnt::app {
namespace {

data_file_fields& fields_shown()
{
    static data_file_fields fields;
    return fields;
}

}  // namespace

const data_file_fields& shown_data_file()
{
    return fields_shown();
}

void show_data_file(data_file_fields fields)
{
    fields_shown() = std::move(fields);
}

}  // namespace vnt::app
