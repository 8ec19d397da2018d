// Writes the starting corpus of every fuzz target.
//
//   fuzz_make_seeds <corpus root> <data tree> <stand-in libusb> <simulator>
#include <cstdio>
#include <filesystem>

#include "fuzz/seeds/seed_sets.h"

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <corpus root> <data tree> <stand-in libusb> <simulator>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path root = argv[1];
    const std::filesystem::path data_dir = argv[2];
    vnt::fuzz::write_image_seeds(root);
    vnt::fuzz::write_data_tree_seeds(root, data_dir);
    vnt::fuzz::write_reply_seeds(root, argv[3], argv[4], data_dir);
    return 0;
}
