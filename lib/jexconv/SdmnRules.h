#pragma once
// What the sound screen decides without a window: ten slots, one per sound file 701 to 710 (a
// slot's position is its file number, so slots need not be packed), the reading of a batch of
// WAV files into them, the writing of the sound files and their reverse conversion.

#include "ConvFolders.h"
#include "SoundDatFile.h"

#include <array>
#include <string>
#include <vector>

struct SdmnSlot {
    std::string name;
    std::string records;  // "(%d)"
    bool Used() const { return !name.empty(); }
};

class CSdmnRules {
public:
    static constexpr const char* kMsgReadNormally = "File is read normally.";
    static constexpr const char* kMsgNoConversionFile = "There is no conversion file.";
    static constexpr const char* kMsgConversionError = "File conversion error end.";
    static constexpr const char* kMsgGuide =
        "Drag & Drop for WAV file.\r\n"
        "Possible to Drag & Drop for multiple files.\r\n"
        "Dropped file is overwritten for the cursor.\r\n"
        "This program is available on the PC which can playback WAV file.\r\n";

    ConvFolders& Folders() { return m_folders; }
    const ConvFolders& Folders() const { return m_folders; }

    void InitSlots();
    const SdmnSlot& Slot(int slot) const { return m_slots.at(static_cast<std::size_t>(slot)); }
    int Cursor() const { return m_cursor; }
    void SetCursor(int slot);
    bool HoldsFiles() const { return m_holdsFiles; }
    // " 7%02d : name (n)", or " 7%02d : --------------------" for an empty slot.
    std::string Line(int slot) const;
    std::string WorkPath(int slot) const;

    // Whether our player would take the file (our own RIFF/WAVE check).
    static bool IsPlayable(const std::string& path);

    // Reads a batch of WAV paths into the slots from the cursor on; with keepPositions every
    // entry uses up one slot whether it was taken or not (empty entries leave their slot as it
    // was). Returns the report for the message box.
    std::string AddFiles(const std::vector<std::string>& paths, bool keepPositions);

    // Exchange with the slot above or below (either may be empty); the cursor follows.
    void Up();
    void Down();
    // Empties the cursor slot; the others stay where they are.
    void Delete();

    // Writes one sound file per used slot; false when one cannot be written or its working
    // copy read (the files written before stay).
    bool WriteSoundFiles() const;
    // Turns the existing sound files back into SOUND7nn.WAV files in the sound folder; entry k
    // is the path of slot k's WAV file, or empty. False when a file is too big or unreadable.
    bool ExtractSoundFiles(std::vector<std::string>& entries) const;

    static std::string BatchText(int notPlayable, int tooBig, int nameTooLong, int overCapacity);

private:
    std::array<SdmnSlot, kWavListMax> m_slots;
    int m_cursor = 0;
    bool m_holdsFiles = false;
    ConvFolders m_folders;
};
