/*
 * Maps physical memory at a fixed distance through two-level x86 page tables. Reset must come
 * first; Map then gets each table from Table, which makes it on first use and keeps it writable
 * through an entry of table 0.
 */
#include "page_tables.hpp"

namespace {

const size_t Entries = 1024;

}  // namespace

void Page_Tables::Reset(const Page_Services& services, uint32_t directory, uint32_t table_0,
                        uint32_t table_0_physical, size_t first_free, uint32_t shift) {
    services_ = services;
    directory_ = static_cast<uint32_t*>(services.at(directory));
    table_0_ = static_cast<uint32_t*>(services.at(table_0));
    for (size_t i = 0; i < Entries; ++i) directory_[i] = windows_[i] = 0;
    directory_[0] = table_0_physical | Entry_Flags;
    next_window_ = first_free;
    shift_ = shift;
}

// A new table is cleared through its window before the directory names it.
uint32_t* Page_Tables::Table(uint32_t index) {
    // Table 0 maps linear 0 to 4 MiB, so entry 300 shows its page at 300 * 4096 = 0x12C000.
    if (windows_[index] != 0)
        return static_cast<uint32_t*>(services_.at(static_cast<uint32_t>(windows_[index]) * Page));
    // Checked before new_table, so that no page is taken without a window to clear it through.
    if (index == 0 || next_window_ >= Entries) return nullptr;
    uint32_t physical = services_.new_table();
    if (physical == 0) return nullptr;
    size_t window = next_window_++;
    table_0_[window] = physical | Entry_Flags;
    services_.flush();
    auto* table = static_cast<uint32_t*>(services_.at(static_cast<uint32_t>(window) * Page));
    for (size_t i = 0; i < Entries; ++i) table[i] = 0;
    directory_[index] = physical | Entry_Flags;
    windows_[index] = static_cast<uint16_t>(window);
    return table;
}

void Page_Tables::Clear() {
    if (directory_ == nullptr) return;
    // Entry 0 stays, so the first 4 MiB remain mapped.
    for (size_t i = 1; i < Entries; ++i) {
        if (windows_[i] != 0) table_0_[windows_[i]] = 0;
        directory_[i] = windows_[i] = 0;
    }
    services_.flush();
}

bool Page_Tables::Map(uint32_t physical, uint32_t bytes) {
    for (uint32_t offset = 0; offset < bytes; offset += Page) {
        // The sum may wrap at 4 GiB.
        uint32_t linear = physical + offset + shift_;
        uint32_t* table = Table(linear >> 22);
        if (table == nullptr) return false;
        table[(linear >> 12) & (Entries - 1)] = (physical + offset) | Entry_Flags;
    }
    services_.flush();
    return true;
}

uint32_t Page_Tables::Shift_For(uint32_t end, uint32_t usual) {
    const uint32_t span = 4u << 20;  // what one table maps
    uint32_t spans = end / span + 1;
    // With usual 0x80000000 and end 0x8FFFFFFF, spans is 576 and the result 448 * 4 MiB =
    // 0x70000000, which puts the last byte at 0xFFFFFFFF.
    if (end < usual || spans == Entries) return usual;
    return static_cast<uint32_t>(Entries - spans) * span;
}
