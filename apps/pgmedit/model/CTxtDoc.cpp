/*
 * Holds one ECR program text file's bytes in memory and reads or writes its fields in place, at
 * spans that EcrText finds from the record layout and each field's field number. Opening reads the
 * whole file, applies the comment line, then takes the field and bit-field definitions from the
 * profile. The bit fields of a special bit file wait until LoadBytes has counted the records.
 * Every field accessor goes through Field, which gives null for an index out of range, so each one
 * falls back to blanks, zero, false or the numeric class. SetField pads by the ECR type's rules,
 * while RestoreField writes earlier characters exactly. Save hands the bytes to CPgmDiskFile,
 * which refuses a file changed on disk unless told to overwrite.
 */
#include "CTxtDoc.h"

#include "CFileInf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CTxtDoc::CTxtDoc() : m_profile(std::string()) {}

CTxtDoc::CTxtDoc(CCutilProfile profile) : m_profile(std::move(profile)) {}

const char* CTxtDoc::LoadMessage(LoadResult result)
{
    switch (result) {
    case LoadResult::Memory:
        return "Memory cannot be allocated.";
    case LoadResult::NoFileInfo:
        return "File information cannot be found.";
    case LoadResult::NoPgmFields:
        return "PGM field definition cannot be found.";
    case LoadResult::NoBitFields:
        return "BIT field definition cannot be found";
    case LoadResult::Ok:
    case LoadResult::CannotOpen:
        break;
    }
    return "";
}

CTxtDoc::LoadResult CTxtDoc::OnOpenDocument(const std::string& path, std::string_view comment,
                                            std::string_view ecrType)
{
    m_path = path;
    std::string bytes;
    // A local disk object: it is copied into m_disk only once the bytes have scanned, so a failed
    // read leaves the document's previous stamp as it was.
    CPgmDiskFile disk;
    // The stamp is taken before the read, which is what lets a write by another program during the
    // read show up later in ChangedOnDisk.
    disk.Remember(path);
    const EcrText::Error read = EcrText::ReadWholeFile(path, bytes);
    if (read == EcrText::Error::Memory)
        return LoadResult::Memory;
    if (read != EcrText::Error::None)
        return LoadResult::CannotOpen;
    // The kind of file, its fields and its bit fields, all from one reading of the profile.
    const CCutilProfile::CReadOnce profileRead(m_profile);
    // The definitions come before LoadBytes, but their result is judged only after it. Special bit
    // fields need m_layout.recordCount, which exists only once the bytes are scanned.
    const Definitions loaded = LoadDefinitions(path);
    const LoadResult scanned = LoadBytes(std::move(bytes), comment, ecrType);
    if (scanned != LoadResult::Ok)
        return scanned;
    // The stamp of the bytes that were read: a change made while reading counts as a change.
    m_disk = disk;
    // These results come after the bytes, layout and stamp are in place, so a NoFileInfo,
    // NoPgmFields or NoBitFields result still leaves the file loaded.
    if (loaded == Definitions::NoFileInfo)
        return LoadResult::NoFileInfo;
    if (m_fields.empty())
        return LoadResult::NoPgmFields;
    if (loaded == Definitions::BitsFailed || (loaded == Definitions::BitsNeedCount && !LoadSpecialBits(path)))
        return LoadResult::NoBitFields;
    return LoadResult::Ok;
}

CTxtDoc::Definitions CTxtDoc::LoadDefinitions(const std::string& path)
{
    if (!LoadFieldDef(path))
        return Definitions::NoFileInfo;
    if (m_fields.empty())
        return Definitions::Ready;
    return PrepareBits(path);
}

CTxtDoc::LoadResult CTxtDoc::LoadBytes(std::string bytes, std::string_view comment, std::string_view ecrType)
{
    // Cleared first, so the flag ends set only when the comment line really changes.
    m_modified = false;
    m_padding = PgmRules::PaddingFor(ecrType);
    m_bytes = std::move(bytes);
    m_layout = EcrText::FindLayout(m_bytes);
    // A longer comment line grows the buffer; ask for exactly that much so that the file is
    // not held twice over.
    const std::size_t newLine = comment.empty() ? 0 : comment.size() + 7;
    if (newLine > m_layout.cLine.size()) {
        try {
            m_bytes.reserve(m_bytes.size() + (newLine - m_layout.cLine.size()));
        } catch (const std::bad_alloc&) {
            // By this point the new bytes and layout are already held; only the comment is not
            // applied.
            return LoadResult::Memory;
        }
    }
    const EcrText::CommentChange change = EcrText::ReplaceComment(m_bytes, m_layout, comment);
    if (change.modified)
        m_modified = true;
    return LoadResult::Ok;
}

void CTxtDoc::SetFieldDefinitions(CFieldList fields) { m_fields = std::move(fields); }

const CField* CTxtDoc::Field(int field) const
{
    // Guards every accessor below. A negative index or one past the list gives null rather than
    // reading outside m_fields.
    if (field < 0 || field >= GetFieldCount())
        return nullptr;
    return m_fields[static_cast<std::size_t>(field)].get();
}

int CTxtDoc::GetFieldWidth(int field) const
{
    const CField* f = Field(field);
    // A negative length from the profile counts as width 0.
    return f ? std::max(0, f->length) : 0;
}

bool CTxtDoc::IsFieldEditable(int field) const
{
    const CField* f = Field(field);
    return f && f->editable != 0;
}

bool CTxtDoc::GetFieldMask(int field, std::string& mask) const
{
    const CField* f = Field(field);
    // An unknown field clears the mask, so the caller never keeps an earlier field's mask; the
    // result is true only for a non-empty mask.
    mask = f ? f->mask : std::string();
    return !mask.empty();
}

std::int32_t CTxtDoc::GetFieldNumber(int field) const
{
    const CField* f = Field(field);
    return f ? f->id : 0;
}

int CTxtDoc::GetFieldType(int field) const
{
    const CField* f = Field(field);
    return f ? f->fieldClass : FIELD_CLASS_NUMERIC;
}

std::string CTxtDoc::GetFieldTitle(int field) const
{
    const CField* f = Field(field);
    return f ? f->title : std::string();
}

bool CTxtDoc::AllFieldsEditable() const
{
    // True for an empty field list.
    return std::all_of(m_fields.begin(), m_fields.end(), [](const auto& f) { return f->editable != 0; });
}

bool CTxtDoc::LoadFieldDef(std::string_view path)
{
    CFileInf inf;
    // Without file information m_fields stays as it was. Otherwise it is replaced by whatever
    // GetPGMField gives, possibly nothing, which OnOpenDocument reports as NoPgmFields.
    if (!m_profile.GetFileInf(path, inf))
        return false;
    CFieldList fields;
    m_profile.GetPGMField(path, fields);
    m_fields = std::move(fields);
    return true;
}

bool CTxtDoc::LoadBitFieldDef(std::string_view path)
{
    // Both bit-field steps at once. The BitsNeedCount case uses the current record count, so it
    // only makes sense after the bytes are loaded.
    switch (PrepareBits(path)) {
    case Definitions::Ready:
        return true;
    case Definitions::BitsNeedCount:
        return LoadSpecialBits(path);
    case Definitions::NoFileInfo:
    case Definitions::BitsFailed:
        break;
    }
    return false;
}

CTxtDoc::Definitions CTxtDoc::PrepareBits(std::string_view path)
{
    const bool hasBitField = std::any_of(m_fields.begin(), m_fields.end(),
                                         [](const auto& f) { return f->fieldClass == FIELD_CLASS_BIT; });
    // With no bit-class field, or no bit information for the file, m_bitFields is left untouched
    // and the load counts as ready.
    if (!hasBitField || !m_profile.IsBitInfoExists(path, m_fields))
        return Definitions::Ready;
    // A special bit file's layouts depend on its record count, known once the file is read.
    if (m_profile.IsSpecialBITFile(path))
        return Definitions::BitsNeedCount;
    // Emptied first so that a repeated load starts from an empty set.
    m_bitFields.RemoveObjects();
    return m_profile.GetBITField(path, m_bitFields, m_fields) ? Definitions::Ready : Definitions::BitsFailed;
}

bool CTxtDoc::LoadSpecialBits(std::string_view path)
{
    // CheckRecCount takes an int, so a record count above INT32_MAX is passed as INT32_MAX.
    if (!m_profile.CheckRecCount(static_cast<int>(std::min<std::size_t>(m_layout.recordCount, INT32_MAX)), path))
        return false;
    m_bitFields.RemoveObjects();
    return m_profile.GetBITField(path, m_bitFields, m_fields);
}

std::optional<EcrText::FieldSpan> CTxtDoc::FieldSpan(std::size_t record, int field) const
{
    const CField* f = Field(field);
    // A field number of zero or less marks a field that has no place in the record.
    if (!f || f->fieldNo <= 0)
        return std::nullopt;
    return EcrText::LocateField(m_bytes, m_layout, record, static_cast<std::size_t>(f->fieldNo));
}

void CTxtDoc::GetField(std::size_t record, int field, std::string& value) const
{
    const CField* f = Field(field);
    const std::size_t width = static_cast<std::size_t>(GetFieldWidth(field));
    // An unknown field or a record past the end reads as spaces of the field's width, which is
    // empty for an unknown field because its width is 0.
    if (!f || f->fieldNo <= 0 || record >= m_layout.recordCount) {
        value.assign(width, ' ');
        return;
    }
    value = EcrText::ReadField(m_bytes, m_layout, record, static_cast<std::size_t>(f->fieldNo), width);
}

std::string CTxtDoc::GetField(std::size_t record, int field) const
{
    std::string value;
    GetField(record, field, value);
    return value;
}

bool CTxtDoc::SetField(std::size_t record, int field, std::string_view value)
{
    const CField* f = Field(field);
    if (!f || f->fieldNo <= 0)
        return false;
    const std::string padded =
        PgmRules::PadValue(value, static_cast<std::size_t>(GetFieldWidth(field)), f->fieldClass, m_padding);
    if (EcrText::WriteField(m_bytes, m_layout, record, static_cast<std::size_t>(f->fieldNo), padded) !=
        EcrText::Error::None)
        return false;
    // Set only after WriteField succeeds, so a refused value leaves both the bytes and the flag
    // unchanged.
    m_modified = true;
    return true;
}

bool CTxtDoc::RestoreField(std::size_t record, int field, std::string_view value)
{
    const CField* f = Field(field);
    // No padding is applied, so only a value exactly the field's width is accepted.
    if (!f || f->fieldNo <= 0 || value.size() != static_cast<std::size_t>(GetFieldWidth(field)))
        return false;
    if (EcrText::WriteField(m_bytes, m_layout, record, static_cast<std::size_t>(f->fieldNo), value) !=
        EcrText::Error::None)
        return false;
    m_modified = true;
    return true;
}

std::optional<CTxtDoc::Found> CTxtDoc::Find(std::size_t fromRecord, int field, std::string_view text, bool up) const
{
    const std::size_t width = static_cast<std::size_t>(GetFieldWidth(field));
    // Empty text, text longer than the field, or a layout without a record length find nothing.
    if (text.empty() || text.size() > width || m_layout.recordLength == 0)
        return std::nullopt;
    // Each record's field on its own, in either direction: one memmem over the whole file would
    // stop at every record whose other fields hold the text, four times slower than this walk
    // for a text as common as a run of zeros.
    const auto matchIn = [&](std::size_t record) -> std::optional<Found> {
        const auto span = FieldSpan(record, field);
        if (!span)
            return std::nullopt;
        // Only the field's own characters are searched, clamped to its width. The position found
        // is counted from the field's start.
        const std::string_view value(m_bytes.data() + span->begin, std::min(span->length, width));
        const std::size_t at = value.find(text);
        if (at == std::string_view::npos)
            return std::nullopt;
        return Found{record, at};
    };
    if (up) {
        // The start record itself is never searched. From record 5, up checks 4 down to 0 and down
        // checks 6 to the end; a start past the end searching up begins at the last record.
        for (std::size_t r = std::min(fromRecord, m_layout.recordCount); r-- > 0;)
            if (const auto found = matchIn(r))
                return found;
        return std::nullopt;
    }
    for (std::size_t r = fromRecord + 1; r < m_layout.recordCount; ++r)
        if (const auto found = matchIn(r))
            return found;
    return std::nullopt;
}

std::string CTxtDoc::GetFileName() const
{
    const std::size_t slash = m_path.find_last_of("/\\");
    // Both slash kinds count as separators; a path with neither is returned whole.
    return slash == std::string::npos ? m_path : m_path.substr(slash + 1);
}

bool CTxtDoc::ChangedOnDisk() const { return m_disk.ChangedOnDisk(); }

CTxtDoc::SaveResult CTxtDoc::Save(bool overwriteChanged)
{
    switch (m_disk.Replace(m_bytes, overwriteChanged)) {
    case CPgmDiskFile::Result::ChangedOnDisk:
        return SaveResult::ChangedOnDisk;
    case CPgmDiskFile::Result::WriteFailed:
        return SaveResult::WriteFailed;
    case CPgmDiskFile::Result::Saved:
        break;
    }
    // Cleared only on Saved, so a refused or failed write leaves the document modified.
    m_modified = false;
    return SaveResult::Saved;
}
