// The device information window and the chip panel's voltage field: the
// texts shown for the current chip and the pin-out picture of its family.
#pragma once

#include <cstdint>
#include <string>

#include "app/models/maker_logo.h"
#include "core/db_records.h"

namespace vnt {

enum class pinout_picture : std::uint8_t { none, spi_8, spi_16, eeprom_24, eeprom_93 };

// SPI NOR and NAND by pin count, the two EEPROM families; none for others.
pinout_picture pinout_for(std::uint8_t chip_type, std::uint8_t pin_count);

// `disp_WorkVolt`: "3.3V", "1.8V", ...; unknown codes "3.3V".
std::string work_volt_text(std::uint8_t volt);

struct device_info_texts {
    std::string manufacturer;  // each field with the leading blank it is shown with
    std::string type;
    std::string packing;
    std::string size;
    std::string voltage;
    maker_logo logo;
    pinout_picture picture = pinout_picture::none;
};

// The window's fields for the current records and the job block's voltage code.
device_info_texts device_info(const manuf_def& maker, const device_def& device, std::uint8_t volt);

}  // namespace vnt
