// The starting corpus of each fuzz target, made from files our own code
// writes and from the installed data tree.
#pragma once

#include <filesystem>

namespace vnt::fuzz {

// Images written by the program's and the Combination tool's own writers,
// and a partition table saved by the program.
void write_image_seeds(const std::filesystem::path& root);

// Seeds that need the data tree loaded as the current application
// directory: the database, configuration files and a saved project.
void write_data_tree_seeds(const std::filesystem::path& root, const std::filesystem::path& data_dir);

// Replies recorded from the programmer simulator for the current job.
void write_reply_seeds(const std::filesystem::path& root, const char* stand_in, const char* simulator,
                       const std::filesystem::path& data_dir);

}  // namespace vnt::fuzz
