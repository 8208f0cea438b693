#pragma once
// What the bitmap conversion screens (graphic logo and touch keys) decide without a window: the
// list of file slots, always packed from slot 1, with its cursor; the settings table of the
// screen; the reading of a batch of bitmaps into the list (check, working copy, kind-folder
// copy) and the report of what could not be taken.

#include "ConvFolders.h"
#include "UTBmjex.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum GrmnSetting : int {
    BUTTON_LIST_MAX = 51,
    BUTTON_BMP_WIDTH = 52,
    BUTTON_BMP_HEIGHT = 53,
    BUTTON_BMP_BIT = 54,
    BUTTON_RECORD_SIZE = 55,
    BUTTON_FIELD_ID = 56,
    BUTTON_FILE_1REC = 57,
    BUTTON_FILENO = 58,
};

class CGrmnRules {
public:
    static constexpr int kSlotStorage = 1000;

    static constexpr const char* kMsgReadNormally = "File is read normally.";
    static constexpr const char* kMsgNoConversionFile = "There is no conversion file.";

    CGrmnRules();

    // Settings, indexed by setting number.
    std::int32_t Setting(int number) const { return number >= 0 && number < 256 ? m_settings[number] : 0; }
    void SetSetting(int number, std::int32_t value);
    void ClearSettings() { m_settings.fill(0); }

    ConvFolders& Folders() { return m_folders; }
    const ConvFolders& Folders() const { return m_folders; }
    UTBmjex& Checker() { return m_checker; }
    void SetLoose(bool loose) { m_loose = loose; }

    // Slots 0 … ListMax() - 1 of the list; the screen shows them numbered from 1.
    int ListMax() const;
    void InitSlots();             // every slot empty, cursor on the first
    void EmptySlots();            // every slot empty; cursor stays
    bool Used(int slot) const;
    const std::string& Name(int slot) const;
    int UsedCount() const;
    std::vector<std::string> UsedNames() const;
    int Cursor() const { return m_cursor; }
    void SetCursor(int slot);
    bool HoldsFiles() const { return m_holdsFiles; }
    void SetHoldsFiles(bool holds) { m_holdsFiles = holds; }

    // " %03d : name", or " %03d : --------------------" for an empty slot.
    std::string Line(int slot) const;

    // Puts one name at the cursor: after the used run when the cursor slot is empty, in front
    // of the cursor slot (moving the later ones down) when it is used. False, with listFull
    // set, when the last slot is used.
    bool InsertSlot(const std::string& name, bool& listFull);
    // Empties a slot (-1: the cursor slot); with closeGap the later slots move up.
    void ClearSlot(int slot, bool closeGap);
    // Exchange with the slot above or below when both are used; the cursor moves either way.
    void Up();
    void Down();

    // Reads a batch of bitmap paths (empty entries skipped) into the list and returns the
    // report for the message box. Paths beyond ListMax() are counted as over the capacity.
    std::string AddFiles(const std::vector<std::string>& paths);

    // The report of a batch with these counts.
    static std::string BatchText(int unreadable, int nameTooLong, int overCapacity);

private:
    std::array<std::int32_t, 256> m_settings{};
    std::vector<std::string> m_slots;  // empty name: slot not used
    int m_cursor = 0;
    bool m_holdsFiles = false;
    bool m_loose = false;
    ConvFolders m_folders;
    UTBmjex m_checker;
};
