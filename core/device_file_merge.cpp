#include "core/device_file_merge.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "core/database.h"
#include "core/db_records.h"
#include "core/device_file_lock.h"
#include "core/device_file_places.h"
#include "core/file_save/file_replacement.h"

namespace vnt {
namespace {

// The header fields a run can change independently, as [start, end). The
// table layout (20..43) describes the file it lies in and the selection
// (44..59) is carried by name: neither is among them.
constexpr std::array<std::pair<std::size_t, std::size_t>, 13> header_settings{{
    {0, 20},
    {60, 62},
    {62, 65},
    {65, 66},
    {66, 67},
    {67, 68},
    {68, 69},
    {69, 78},
    {78, 79},
    {79, 80},
    {80, 81},
    {81, 82},
    {82, 256},
}};
constexpr std::size_t selection_start = 44;
constexpr std::size_t selection_end = 60;

bool same(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b, std::size_t start, std::size_t end)
{
    return std::equal(a.begin() + static_cast<std::ptrdiff_t>(start), a.begin() + static_cast<std::ptrdiff_t>(end),
                      b.begin() + static_cast<std::ptrdiff_t>(start));
}

// The records of `theirs` by name, indexed at the first look-up: most saves
// change neither the chip nor an ID.
class lazy_index {
public:
    explicit lazy_index(std::span<const std::uint8_t> file) : file_(file) {}
    std::optional<device_place> find(std::span<const std::uint8_t> source, const device_place& place)
    {
        const auto key = key_at(source, place);
        if (!key) {
            return std::nullopt;
        }
        if (!index_) {
            index_.emplace(file_);
        }
        return index_->find(*key, place);
    }

private:
    std::span<const std::uint8_t> file_;
    std::optional<device_index> index_;
};

// The file up to the end of its device table, as every save writes it, when
// that part is a usable database on its own; else the whole file.
std::vector<std::uint8_t> database_part(std::span<const std::uint8_t> file)
{
    fhead_def head;
    head.assign(file.first(fhead_def::record_size));
    const std::uint64_t length = head.device_table() + std::uint64_t{device_def::record_size} * head.device_count();
    const auto part = file.first(static_cast<std::size_t>(std::min<std::uint64_t>(length, file.size())));
    const auto kept = device_file_fault(part) == nullptr ? part : file;
    return {kept.begin(), kept.end()};
}

}  // namespace

std::vector<std::uint8_t> merge_device_file(std::span<const std::uint8_t> base, std::span<const std::uint8_t> ours,
                                            std::span<const std::uint8_t> theirs)
{
    if (ours.size() < fhead_def::record_size || base.size() < fhead_def::record_size ||
        device_file_fault(theirs) != nullptr) {
        return {ours.begin(), ours.end()};
    }
    std::vector<std::uint8_t> result = database_part(theirs);
    for (const auto& [start, end] : header_settings) {
        if (!same(base, ours, start, end)) {
            std::copy(ours.begin() + static_cast<std::ptrdiff_t>(start),
                      ours.begin() + static_cast<std::ptrdiff_t>(end),
                      result.begin() + static_cast<std::ptrdiff_t>(start));
        }
    }
    lazy_index in_theirs(theirs);
    if (!same(base, ours, selection_start, selection_end)) {
        if (const auto chosen = in_theirs.find(ours, selected_place(ours))) {
            set_selected_place(result, *chosen);
        }
    }
    for (const device_place& place : device_places(ours)) {
        const std::uint32_t id = chip_id_at(ours, place.device_offset);
        const std::uint32_t id_before = chip_id_at(base, place.device_offset);
        if (id == id_before) {
            continue;
        }
        const auto record = in_theirs.find(ours, place);
        if (!record) {
            continue;
        }
        const std::uint32_t id_now = chip_id_at(theirs, record->device_offset);
        if (id_now == 0 || id_now == id_before) {
            set_chip_id_at(result, record->device_offset, id);
        }
    }
    return result;
}

std::optional<save_failure> save_device_file_merged(const std::filesystem::path& path,
                                                    std::span<const std::uint8_t> base,
                                                    std::span<const std::uint8_t> ours)
{
    const device_file_lock lock(path);
    if (!lock.is_open()) {
        return replace_file(path, ours);
    }
    return replace_file(path, merge_device_file(base, ours, lock.contents()));
}

}  // namespace vnt
