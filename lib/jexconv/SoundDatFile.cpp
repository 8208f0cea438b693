/*
 * Builds a sound file as header blocks followed by the WAV bytes, padded with zeros to whole
 * 128-byte records. It reverses this by taking everything after the header blocks, and it gives
 * the name of the WAV file a sound file turns back into.
 */
#include "SoundDatFile.h"

#include <cstdio>

std::string BuildSoundFile(int fileNo, EcrLayout layout, std::string_view wav, const EcrStamp& stamp)
{
    EcrDataHeader header;
    header.layout = layout;
    header.fileNo = static_cast<std::uint16_t>(fileNo);
    header.fieldId = kWavFieldId;
    header.recordSize = kWavRecordSize;
    const std::uint64_t records = SoundRecordCount(wav.size());
    header.recordCount = static_cast<std::uint32_t>(records);
    header.stamp = stamp;
    std::string out = BuildEcrDataHeader(header);
    out.reserve(out.size() + records * kWavRecordSize);
    out += wav;
    // Pads the data part to whole records: a 300-byte WAV gives 3 records, so 384 data bytes, the
    // last 84 of them zeros.
    out.resize(EcrDataOffset(layout) + records * kWavRecordSize, '\0');
    return out;
}

bool ExtractSound(std::string_view file, EcrLayout layout, std::string& wav)
{
    wav.clear();
    const std::size_t offset = EcrDataOffset(layout);
    if (file.size() < offset || file.size() - offset > SoundDataLimit(layout))
        return false;
    wav.assign(file.substr(offset));
    return true;
}

std::string SoundWavName(int fileNo)
{
    char name[32];
    std::snprintf(name, sizeof name, "SOUND%03d.WAV", fileNo);
    return name;
}
