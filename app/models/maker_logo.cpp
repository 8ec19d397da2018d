/*
 * Maps a manufacturer name to a picture by its initial-letter list and its position within that
 * list, falling back to the default maker_logo. Lists are searched from A to Z and each list from
 * its start, so a name present twice resolves to its first position.
 */
#include "app/models/maker_logo.h"

#include <array>
#include <initializer_list>

namespace vnt {
namespace {

// One picture list: its letter and its names in picture order, where a name's position is its
// picture index.
struct logo_list {
    char letter;
    // The names are string literals, so the views that maker_logo_for returns point at storage
    // that lasts for the whole program.
    std::initializer_list<std::string_view> names;
};

// Lists J, Q and V are empty. "GigaDevice" appears twice in list G; the
// earlier entry always wins.
const std::array<logo_list, 23> logo_lists{{
    {'A',
     {"ACE Technology", "Actrans", "Adesto Tech", "AIT", "AKM", "AMIC", "Anachip", "Aplus", "Artschip", "ATC", "ATMEL",
      "Axelite"}},
    {'B', {"Belling", "BJX", "Bookly", "Boya Micro"}},
    {'C',
     {"Catalyst", "CBC Microelectr", "Ceramate", "Chingis", "Chipswinner", "CKD Technology", "Coreriver", "Cypress"}},
    {'D', {"DOUQI"}},
    {'E', {"E-CMOS", "EON cFeon", "Eorex", "ESCELSEMI", "ESMT", "Estek", "EXCELSEMI", "Exel"}},
    {'F', {"Fairchild", "FIDELIX", "First Rank", "Forward", "Fremont", "Fudan Microelect", "FUJITSU"}},
    {'G', {"Gatelevel", "GigaDevice", "GeneralPlus", "GeniTop", "GigaDevice", "GTM", "Giantec"}},
    {'H', {"HITACHI", "HOLTEK", "Hopefind", "HuaHong ZealCore"}},
    {'I', {"ICT", "Infineon", "Integral", "Intel", "ISSI"}},
    {'K', {"KHIC", "Kodenshi"}},
    {'L', {"Lize", "LRC", "Lyontek"}},
    {'M', {"Macronix", "Maxcom", "Tarvel", "MicroChip", "MICRON", "MSHINE Tech", "MXIC", "MYSON"}},
    {'N', {"Nantronics", "National Semiconductor", "NexFlash", "NOT", "Numonyx"}},
    {'O', {"ON Semiconductor"}},
    {'P', {"PCT", "PHILIPS", "PMC", "Portek"}},
    {'R', {"Rato", "Raydium", "RENESAS", "ROHM", "Ramtron"}},
    {'S', {"Samsung", "SANYO", "SEIKO", "Siemens", "SPANSION", "SST", "ST", "Summit", "Sunmoon", "Saifun"}},
    {'T', {"Terra Semiconductor", "Turbo_IC", "TMC"}},
    {'U', {"Unigen"}},
    {'W', {"Wave Systems", "Winbond", "Wing Shing"}},
    {'X', {"XICOR", "XMC", "XTX"}},
    {'Y', {"YMC"}},
    {'Z', {"ZhengXin", "ZemPro Electronic"}},
}};

}  // namespace

maker_logo maker_logo_for(std::string_view manufacturer)
{
    for (const auto& list : logo_lists) {
        // Counts positions within the current list and restarts at 0 for each letter, so
        // "GigaDevice" gives list G, index 1.
        std::uint8_t index = 0;
        for (const std::string_view name : list.names) {
            // Exact comparison: "atmel" or "ATMEL " with a trailing space selects nothing.
            if (name == manufacturer) {
                return {list.letter, index, name};
            }
            ++index;
        }
    }
    // No match returns the defaults, list N, index 3, name "NOT". That is the position of "NOT" in
    // list N, so maker_logo_for("NOT") gives the same value, and placeholder() is true for both.
    return {};
}

}  // namespace vnt
