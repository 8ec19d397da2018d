// Build-time generator of the installed data tree:
//   vnt_datagen database CHIPS_CSV REGISTER_LAYOUTS DATA_DIR   device/ and Config/
//   vnt_datagen firmware CORE_DIR                              Main.core and the family images
//   vnt_datagen sounds SOUND_DIR                               the feedback sounds
//   vnt_datagen stamp DATA_DIR VERSION                         data.stamp of the finished tree
#include <iostream>
#include <string>
#include <vector>

#include "tools/data_tree.h"

namespace {

int report(const std::vector<std::string>& errors)
{
    for (const auto& error : errors)
        std::cerr << "vnt_datagen: " << error << '\n';
    return errors.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 4 && args[0] == "database")
        return report(vnt::write_device_files(args[1], args[2], args[3]));
    if (args.size() == 2 && args[0] == "firmware")
        return report(vnt::write_firmware_files(args[1]));
    if (args.size() == 2 && args[0] == "sounds")
        return report(vnt::write_sound_files(args[1]));
    if (args.size() == 3 && args[0] == "stamp")
        return report(vnt::write_data_stamp(args[1], args[2]));
    std::cerr << "usage: vnt_datagen database CHIPS_CSV REGISTER_LAYOUTS DATA_DIR\n"
                 "       vnt_datagen firmware CORE_DIR\n"
                 "       vnt_datagen sounds SOUND_DIR\n"
                 "       vnt_datagen stamp DATA_DIR VERSION\n";
    return 2;
}
