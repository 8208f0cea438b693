/*
 * Keeps the state of a bitmap list screen: a table of 256 settings, kSlotStorage slot names where
 * an empty name marks an unused slot, a cursor and a flag that says the list holds files.
 * ListMax() limits every slot operation to a setting, clamped to the storage size. AddFiles checks
 * each path, copies it into the work folder and places its name through InsertSlot, which grows
 * the run of used slots that starts at slot 0.
 */
#include "GrmnRules.h"

#include <algorithm>
#include <cstdio>

// All 1000 slots exist from the start, so Used and Name index directly and ListMax only limits
// what is shown.
CGrmnRules::CGrmnRules() : m_slots(kSlotStorage) {}

void CGrmnRules::SetSetting(int number, std::int32_t value)
{
    // Numbers outside 0..255 are ignored; Setting returns 0 for them.
    if (number >= 0 && number < 256)
        m_settings[number] = value;
}

int CGrmnRules::ListMax() const
{
    // A negative setting gives 0 slots and a value above 1000 gives 1000.
    return std::clamp(Setting(BUTTON_LIST_MAX), 0, kSlotStorage);
}

void CGrmnRules::InitSlots()
{
    EmptySlots();
    m_cursor = 0;
}

void CGrmnRules::EmptySlots()
{
    // Clears the whole storage, not only the first ListMax slots.
    std::fill(m_slots.begin(), m_slots.end(), std::string());
}

bool CGrmnRules::Used(int slot) const
{
    return slot >= 0 && slot < kSlotStorage && !m_slots[slot].empty();
}

const std::string& CGrmnRules::Name(int slot) const
{
    static const std::string none;
    // The static empty string gives a valid reference for an out-of-range slot.
    return slot >= 0 && slot < kSlotStorage ? m_slots[slot] : none;
}

int CGrmnRules::UsedCount() const
{
    int count = 0;
    // Counts only the leading run: with slots 0 and 1 used, 2 empty and 3 used, the result is 2.
    while (count < ListMax() && Used(count))
        ++count;
    return count;
}

std::vector<std::string> CGrmnRules::UsedNames() const
{
    return {m_slots.begin(), m_slots.begin() + UsedCount()};
}

void CGrmnRules::SetCursor(int slot)
{
    if (slot >= 0 && slot < ListMax())
        m_cursor = slot;
}

std::string CGrmnRules::Line(int slot) const
{
    char line[64];
    std::snprintf(line, sizeof line, " %03d : %s", slot + 1, Used(slot) ? m_slots[slot].c_str() : "--------------------");
    return line;
}

bool CGrmnRules::InsertSlot(const std::string& name, bool& listFull)
{
    const int max = ListMax();
    if (max <= 0 || Used(max - 1)) {
        listFull = true;
        return false;
    }
    // Clamped in case ListMax shrank after the cursor was set.
    const int c = std::clamp(m_cursor, 0, max - 1);
    const int used = UsedCount();
    // An empty cursor slot takes the name at the end of the used run, not at the cursor: with 3
    // used and the cursor on 7, the name goes to slot 3 and the cursor to 4. Slot `used` is empty
    // here because the last slot is not used.
    if (!Used(c)) {
        m_slots[used] = name;
        m_cursor = std::min(used + 1, max - 1);
    } else {
        // Slot `used` is empty, so shifting down into it loses nothing: with 3 used and the cursor
        // on 1, slot 2 moves to 3, slot 1 to 2, the name goes to 1 and the cursor to 2.
        for (int i = used; i > c; --i)
            m_slots[i] = std::move(m_slots[i - 1]);
        m_slots[c] = name;
        m_cursor = std::min(c + 1, max - 1);
    }
    return true;
}

void CGrmnRules::ClearSlot(int slot, bool closeGap)
{
    const int max = ListMax();
    const int i = slot == -1 ? m_cursor : slot;
    if (i < 0 || i >= max || !Used(i))
        return;
    if (closeGap) {
        // Moves every later slot up to ListMax - 1, even past an empty one; the cursor stays on i,
        // which now holds the next name.
        for (int k = i; k + 1 < max; ++k)
            m_slots[k] = std::move(m_slots[k + 1]);
        m_slots[max - 1].clear();
        m_cursor = i;
    } else {
        m_slots[i].clear();
    }
    // The flag follows slot 0 only, even when later slots are still used.
    if (!Used(0))
        m_holdsFiles = false;
}

void CGrmnRules::Up()
{
    if (m_cursor <= 0)
        return;
    if (Used(m_cursor) && Used(m_cursor - 1))
        std::swap(m_slots[m_cursor], m_slots[m_cursor - 1]);
    --m_cursor;
}

void CGrmnRules::Down()
{
    if (m_cursor >= ListMax() - 1)
        return;
    if (Used(m_cursor) && Used(m_cursor + 1))
        std::swap(m_slots[m_cursor], m_slots[m_cursor + 1]);
    ++m_cursor;
}

std::string CGrmnRules::AddFiles(const std::vector<std::string>& paths)
{
    int unreadable = 0;
    int nameTooLong = 0;
    int overCapacity = 0;
    bool listFull = false;
    // The limits come from settings 52 to 54 at the start of each batch.
    m_checker.SetLimits(Setting(BUTTON_BMP_WIDTH), Setting(BUTTON_BMP_HEIGHT), Setting(BUTTON_BMP_BIT));
    for (std::size_t k = 0; k < paths.size(); ++k) {
        const std::string& path = paths[k];
        if (path.empty())
            continue;
        // More files than slots are counted, never dropped without a word.
        if (k >= static_cast<std::size_t>(ListMax())) {
            ++overCapacity;
            continue;
        }
        if (!m_checker.ChkBmpFile(path, m_loose)) {
            ++unreadable;
            continue;
        }
        const std::string name = ConvFileName(path);
        if (name.size() > kConvNameMax) {
            ++nameTooLong;
            continue;
        }
        // Once InsertSlot has reported a full list, the remaining paths are only counted.
        if (listFull) {
            ++overCapacity;
            continue;
        }
        // A path whose work copy fails is skipped without entering any of the three counts.
        if (!UTBmjex::CopyWorkFile(path, m_folders.WorkFile(name)))
            continue;
        if (InsertSlot(name, listFull)) {
            m_holdsFiles = true;
            // The kind-folder copy is made only when that folder differs from the work folder; its
            // result is not checked.
            if (!m_folders.KindIsWork())
                (void)UTBmjex::CopyKeptFile(path, m_folders.KindFile(name));
        } else {
            ++overCapacity;
        }
    }
    // After inserts the cursor may rest on the empty slot after the last name; it steps back onto
    // that name, so 3 names put into an empty list leave the cursor on slot 2.
    if (m_holdsFiles && !Used(m_cursor) && m_cursor > 0)
        --m_cursor;
    return BatchText(unreadable, nameTooLong, overCapacity);
}

std::string CGrmnRules::BatchText(int unreadable, int nameTooLong, int overCapacity)
{
    if (unreadable == 0 && nameTooLong == 0 && overCapacity == 0)
        return kMsgReadNormally;
    std::string text;
    char line[160];
    // Each non-zero count adds its own lines ending in CR LF, always in this order.
    if (unreadable > 0) {
        std::snprintf(line, sizeof line, "There are %d cases which can not read the file.\r\n", unreadable);
        text += line;
    }
    if (nameTooLong > 0) {
        std::snprintf(line, sizeof line, "There are %d cases that the file name is too long. \r\n", nameTooLong);
        text += line;
        std::snprintf(line, sizeof line, "(File name is available till %d letters.)\r\n", static_cast<int>(kConvNameMax));
        text += line;
    }
    if (overCapacity > 0) {
        std::snprintf(line, sizeof line, "BMP file exceeds %d cases for the list displaying number.\r\n", overCapacity);
        text += line;
    }
    return text;
}
