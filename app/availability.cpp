/*
 * Works out, for the job's chip type, which Auto-page items, Manual-page buttons and menu entries
 * exist and which are enabled, and writes the resulting ticks back into the job block. offered()
 * judges by chip family and supported() by the device record. proItemDisp_init combines the two
 * for each item with the tick source.
 */
#include "app/availability.h"

namespace vnt::app {

namespace {

bool is_spi(std::uint8_t type) { return type == chip_spi_nor || type == chip_spi_nand; }

// Whether the chip family has the item at all (check box enabled, button shown).
bool offered(std::uint8_t type, auto_item item)
{
    switch (item) {
    case auto_item::erase:
    case auto_item::blank: return type != chip_i2c_eeprom;
    case auto_item::program:
    case auto_item::verify: return true;
    case auto_item::write_config:
    case auto_item::security_register: return is_spi(type);
    }
    // Reached only for a value outside the enum.
    return false;
}

bool supported(const device_def& dev, auto_item item)
{
    if (item == auto_item::security_register)
        return dev.has_secreg() == 1;
    return dev.operations()[static_cast<std::size_t>(item)] == 1;
}

std::uint8_t item_byte(const wusb_def& job, auto_item item)
{
    return item == auto_item::security_register ? job.secreg_on() : job.auto_steps()[static_cast<std::size_t>(item)];
}

void set_item_byte(wusb_def& job, auto_item item, bool on)
{
    const std::uint8_t value = on ? 1 : 0;
    if (item == auto_item::security_register)
        job.set_secreg_on(value);
    else
        job.auto_steps()[static_cast<std::size_t>(item)] = value;
}

// A chip change offers blank check and register writing but leaves them
// unticked: the operator asks for them.
bool ticked_by_default(auto_item item) { return item != auto_item::blank && item != auto_item::write_config; }

}  // namespace

std::optional<operation_availability> proItemDisp_init(wusb_def& job, device_def& dev, item_source source)
{
    const std::uint8_t type = job.chip_type();
    // Chip types outside this range return nothing and leave job and dev unchanged.
    if (type < chip_spi_nor || type > chip_microwire_eeprom)
        return std::nullopt;
    // This must run before the loop, because supported() reads this flag for write_config.
    dev.operations()[step_write_config] = dev.config_count() != 0 ? 1 : 0;

    operation_availability view;
    for (std::size_t i = 0; i < auto_item_count; ++i) {
        const auto item = static_cast<auto_item>(i);
        const bool has = offered(type, item);
        const bool available = has && supported(dev, item);
        const bool checked =
            available && (source == item_source::device_defaults ? ticked_by_default(item) : item_byte(job, item) == 1);
        // Unticked items are written back as 0 too, so the job never keeps a tick the chip cannot
        // run.
        set_item_byte(job, item, checked);
        const bool register_item = item == auto_item::write_config || item == auto_item::security_register;
        // Register items are greyed when unsupported; the other items stay enabled whenever the
        // family offers them.
        view.items[i] = {true, register_item ? available : has, checked};
        // The security-register buttons stay hidden; their menu entries act.
        view.actions[i] = {has && item != auto_item::security_register, available};
    }
    const bool config_available = view.action(auto_item::write_config).enabled;
    view.read_config = {offered(type, auto_item::write_config), config_available};
    view.config_editor = {true, config_available};
    view.read_security = {false, view.action(auto_item::security_register).enabled};
    // Read ID needs both an SPI chip and a check_id byte of 1.
    view.read_id_enabled = is_spi(type) && job.check_id() == 1;
    return view;
}

}  // namespace vnt::app
