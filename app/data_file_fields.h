// The data panel's "Data File:" and "File Checksum:" fields: which file the
// image buffer was last filled from and its checksum. The file dialogs set
// them; the main window shows them when told its data fields changed.
#pragma once

#include <string>

namespace vnt::app {

struct data_file_fields {
    std::string data_file;      // the full path; empty when no file fills the buffer
    std::string file_sum_text;  // checksum text, empty with it
};

const data_file_fields& shown_data_file();
void show_data_file(data_file_fields fields);

}  // namespace vnt::app
