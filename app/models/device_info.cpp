/*
 * Builds the device information window's texts from the maker and device records and the job's
 * voltage code, each text with a leading blank, and picks the pin-out picture by chip type.
 */
#include "app/models/device_info.h"

#include "core/byte_text.h"
#include "core/device_text.h"

namespace vnt {

pinout_picture pinout_for(std::uint8_t chip_type, std::uint8_t pin_count)
{
    switch (chip_type) {
    case 1:
    // Types 1 and 2 share the SPI pictures: 16 pins gives spi_16 and any other count spi_8.
    case 2: return pin_count == 16 ? pinout_picture::spi_16 : pinout_picture::spi_8;
    case 3: return pinout_picture::eeprom_24;
    case 4: return pinout_picture::eeprom_93;
    default: return pinout_picture::none;
    }
}

std::string work_volt_text(std::uint8_t volt) { return ret_device_volt(volt) + "V"; }

device_info_texts device_info(const manuf_def& maker, const device_def& device, std::uint8_t volt)
{
    // The maker name is built once because the logo is looked up by the same text.
    const std::string maker_name = field_text(maker.name());
    return {" " + maker_name,
            " " + ret_Type_name(device),
            " " + ret_Type_packing(device),
            " " + ret_flash_size(device.chip_size()),
            " " + work_volt_text(volt),
            maker_logo_for(maker_name),
            pinout_for(device.chip_type(), device.pin_count())};
}

}  // namespace vnt
