/*
 * Keeps the state of the sound list screen: kWavListMax slots, each a name and a record-count
 * text, a cursor and a flag that says files are held. AddFiles fills slots from the cursor on,
 * copying each accepted WAV into the kind folder when it is not already there and then into the
 * work folder. WriteSoundFiles turns each used slot's work copy into a program file numbered from
 * kWavStartFileNo, and ExtractSoundFiles turns those files back into WAV files in the kind folder.
 * Unlike the bitmap list, slots may have gaps.
 */
#include "SdmnRules.h"

#include "ConvFileIo.h"
#include "UTBmjex.h"
#include "WavCheck.h"

#include <algorithm>
#include <cstdio>

void CSdmnRules::InitSlots()
{
    // Assigning an empty aggregate leaves every slot unused.
    m_slots = {};
    m_cursor = 0;
    m_holdsFiles = false;
}

void CSdmnRules::SetCursor(int slot)
{
    if (slot >= 0 && slot < kWavListMax)
        m_cursor = slot;
}

std::string CSdmnRules::Line(int slot) const
{
    char line[96];
    const SdmnSlot& s = Slot(slot);
    if (s.Used())
        std::snprintf(line, sizeof line, " 7%02d : %s %s", slot + 1, s.name.c_str(), s.records.c_str());
    else
        std::snprintf(line, sizeof line, " 7%02d : --------------------", slot + 1);
    return line;
}

std::string CSdmnRules::WorkPath(int slot) const
{
    return m_folders.WorkFile(Slot(slot).name);
}

bool CSdmnRules::IsPlayable(const std::string& path)
{
    std::string head;
    const std::int64_t length = ConvFileLength(path);
    WavInfo info;
    // A negative length means the size could not be found; CheckWav gets the head bytes and the
    // full length.
    return length >= 0 && ConvReadHead(path, kWavHeadBytes, head) &&
           CheckWav(head, static_cast<std::uint64_t>(length), info) == WavError::None;
}

std::string CSdmnRules::AddFiles(const std::vector<std::string>& paths, bool keepPositions)
{
    int notPlayable = 0;
    int tooBig = 0;
    int nameTooLong = 0;
    int overCapacity = 0;
    bool listFull = false;
    const std::uint64_t limit = SoundSizeLimit(m_folders.layout);
    // Filling starts at the cursor; earlier slots stay as they are and used ones are overwritten.
    int slot = m_cursor;
    for (const std::string& path : paths) {
        // An empty entry skips one slot; on the last slot it marks the list as full.
        if (path.empty()) {
            if (slot < kWavListMax - 1)
                ++slot;
            else
                listFull = true;
            continue;
        }
        bool taken = false;
        const std::string name = ConvFileName(path);
        // Each path is counted at most once, in this order: name length, full list, then
        // playability.
        if (name.size() > kConvNameMax) {
            ++nameTooLong;
        } else if (listFull) {
            ++overCapacity;
        } else if (!IsPlayable(path)) {
            ++notPlayable;
        } else {
            const std::int64_t length = ConvFileLength(path);
            const std::uint64_t size = length < 0 ? 0 : static_cast<std::uint64_t>(length);
            std::string source = path;
            const std::string kept = m_folders.KindFile(name);
            bool ok = true;
            // The later work copy is taken from the kept copy; when the path already is that file,
            // it is read in place.
            if (!ConvSamePath(path, kept)) {
                ok = m_folders.KindIsWork() ? UTBmjex::CopyWorkFile(path, kept) : UTBmjex::CopyKeptFile(path, kept);
                source = kept;
            }
            // The size is checked after the kept copy is made, so a file too large still gets that
            // copy but no slot.
            if (ok && size > limit) {
                ++tooBig;
                ok = false;
            }
            if (ok && UTBmjex::CopyWorkFile(source, m_folders.WorkFile(name))) {
                char records[32];
                // The text shows SoundRecordCount of the file size in parentheses.
                std::snprintf(records, sizeof records, "(%llu)", static_cast<unsigned long long>(SoundRecordCount(size)));
                m_slots[static_cast<std::size_t>(slot)] = {name, records};
                m_holdsFiles = true;
                taken = true;
            }
        }
        // Without keepPositions only a taken file moves to the next slot; with it each entry keeps
        // its own slot. On the last slot the list becomes full and later files are counted over
        // capacity.
        if (taken || (keepPositions && !listFull)) {
            if (slot == kWavListMax - 1)
                listFull = true;
            else
                ++slot;
        }
    }
    // The cursor is left on the slot after the last one used, or on the last slot.
    m_cursor = slot;
    return BatchText(notPlayable, tooBig, nameTooLong, overCapacity);
}

void CSdmnRules::Up()
{
    if (m_cursor <= 0)
        return;
    // Swaps whether or not the slots are used, so a name can move into an empty slot.
    std::swap(m_slots[static_cast<std::size_t>(m_cursor)], m_slots[static_cast<std::size_t>(m_cursor - 1)]);
    --m_cursor;
}

void CSdmnRules::Down()
{
    if (m_cursor >= kWavListMax - 1)
        return;
    std::swap(m_slots[static_cast<std::size_t>(m_cursor)], m_slots[static_cast<std::size_t>(m_cursor + 1)]);
    ++m_cursor;
}

void CSdmnRules::Delete()
{
    SdmnSlot& slot = m_slots[static_cast<std::size_t>(m_cursor)];
    if (!slot.Used())
        return;
    slot = {};
    // Recomputed over all slots, since a gap may leave later slots used.
    m_holdsFiles = std::any_of(m_slots.begin(), m_slots.end(), [](const SdmnSlot& s) { return s.Used(); });
}

bool CSdmnRules::WriteSoundFiles(std::vector<std::string>* written) const
{
    // One stamp for every file written in this call.
    const EcrStamp stamp = EcrStampNow();
    for (int k = 0; k < kWavListMax; ++k) {
        if (!Slot(k).Used())
            continue;
        std::string wav;
        // Stops at the first failure; files written before it stay, and written holds them.
        if (!ConvReadFile(WorkPath(k), wav, SoundSizeLimit(m_folders.layout)))
            return false;
        // Slot k becomes program file kWavStartFileNo + k.
        const int fileNo = kWavStartFileNo + k;
        const std::string file = m_folders.ProgramFile(fileNo);
        if (!ConvWriteFile(file, BuildSoundFile(fileNo, m_folders.layout, wav, stamp)))
            return false;
        if (written)
            written->push_back(file);
    }
    return true;
}

bool CSdmnRules::ExtractSoundFiles(std::vector<std::string>& entries) const
{
    // One entry per slot, empty where no program file exists.
    entries.assign(kWavListMax, std::string());
    for (int k = 0; k < kWavListMax; ++k) {
        const int fileNo = kWavStartFileNo + k;
        const std::string file = m_folders.ProgramFile(fileNo);
        if (!ConvFileExists(file))
            continue;
        std::string bytes;
        std::string wav;
        const std::string path = m_folders.KindFile(SoundWavName(fileNo));
        // The read limit allows the largest data part plus the header of the layout. Any failure
        // clears every entry, while WAV files already written stay.
        if (!ConvReadFile(file, bytes, SoundDataLimit(m_folders.layout) + EcrDataOffset(m_folders.layout)) ||
            !ExtractSound(bytes, m_folders.layout, wav) || !ConvWriteFile(path, wav)) {
            entries.clear();
            return false;
        }
        entries[static_cast<std::size_t>(k)] = path;
    }
    return true;
}

std::string CSdmnRules::BatchText(int notPlayable, int tooBig, int nameTooLong, int overCapacity)
{
    // Each non-zero count then adds its lines, always in this order.
    if (notPlayable == 0 && tooBig == 0 && nameTooLong == 0 && overCapacity == 0)
        return kMsgReadNormally;
    std::string text;
    char line[160];
    if (notPlayable > 0) {
        std::snprintf(line, sizeof line, "Illegal files are %d cases.\r\n", notPlayable);
        text += line;
        text += "(There is a case that PC can not playback WAV file.)\r\n";
    }
    if (tooBig > 0) {
        std::snprintf(line, sizeof line, "File exceeds %d cases for the size which can be converted.\r\n", tooBig);
        text += line;
    }
    if (nameTooLong > 0) {
        std::snprintf(line, sizeof line, "There are %d cases that the file name is too long.\r\n", nameTooLong);
        text += line;
        std::snprintf(line, sizeof line, "(File name is available till %d letters.)\r\n", static_cast<int>(kConvNameMax));
        text += line;
    }
    if (overCapacity > 0) {
        std::snprintf(line, sizeof line, "File exceeds %d cases for the list displaying number.\r\n", overCapacity);
        text += line;
    }
    return text;
}
