#pragma once
// The program document: one ECR program text file held whole in memory, its records addressed by
// their fixed length, its fields read and written in place as the model profile describes them.
// Saving writes the bytes back as they are held, so that only the fields that were edited (and
// the comment line when it changed) differ from the file that was opened; the file is replaced
// atomically and a file that another program changed since it was read is not overwritten
// unless the caller says so.

#include "CBitField.h"
#include "CCutilProfile.h"
#include "CField.h"
#include "EcrTextFile.h"
#include "PgmDiskFile.h"
#include "PgmFieldRules.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CTxtDoc {
public:
    enum class LoadResult {
        Ok,
        CannotOpen,    // the file cannot be opened or read
        Memory,        // no buffer of the file's size
        NoFileInfo,    // the profile knows nothing of the file
        NoPgmFields,   // the file has no fields
        NoBitFields,   // the bit-field layout is missing or refuses the record count
    };
    enum class SaveResult { Saved, ChangedOnDisk, WriteFailed };

    CTxtDoc();
    // The profile carries the all-fields mode of the program.
    explicit CTxtDoc(CCutilProfile profile);
    virtual ~CTxtDoc() = default;
    CTxtDoc(const CTxtDoc&) = delete;
    CTxtDoc& operator=(const CTxtDoc&) = delete;

    // The operator's words for a failed load ("" for Ok and CannotOpen, whose text the caller
    // makes from the path).
    static const char* LoadMessage(LoadResult result);

    // Reads the file, applies the comment, loads the field and bit-field definitions. The ECR
    // type chooses the padding rules.
    LoadResult OnOpenDocument(const std::string& path, std::string_view comment, std::string_view ecrType);
    // The reading part of the above on bytes already in memory: scan, comment, no profile.
    LoadResult LoadBytes(std::string bytes, std::string_view comment, std::string_view ecrType);
    // Field definitions given directly instead of from the profile.
    void SetFieldDefinitions(CFieldList fields);

    // --- The document's own operations ---
    virtual std::size_t GetRecordCount() const { return m_layout.recordCount; }
    virtual int GetFieldWidth(int field) const;
    virtual bool IsFieldEditable(int field) const;
    virtual bool GetFieldMask(int field, std::string& mask) const;
    virtual bool LoadFieldDef(std::string_view path);
    virtual bool LoadBitFieldDef(std::string_view path);
    virtual void GetField(std::size_t record, int field, std::string& value) const;
    // Pads the value by the document's rules and writes it in place; false (buffer unchanged)
    // when the record has no such field or the value cannot stand in a field.
    virtual bool SetField(std::size_t record, int field, std::string_view value);
    // Writes characters read earlier back exactly as they were, without the padding rules;
    // false (buffer unchanged) when they do not fit the field.
    bool RestoreField(std::size_t record, int field, std::string_view value);

    std::string GetField(std::size_t record, int field) const;
    int GetFieldCount() const { return static_cast<int>(m_fields.size()); }
    std::int32_t GetFieldNumber(int field) const;  // the profile's identifier of the field
    int GetFieldType(int field) const;
    std::string GetFieldTitle(int field) const;
    const CField* Field(int field) const;
    bool AllFieldsEditable() const;
    bool IsSpecialBitFile() const { return m_bitFields.IsSpecialBITFile(); }
    const CBitField& BitFields() const { return m_bitFields; }
    CBitField& BitFields() { return m_bitFields; }

    // Where the field's characters lie in the bytes; nothing when the record lacks it.
    std::optional<EcrText::FieldSpan> FieldSpan(std::size_t record, int field) const;

    // First record after (or before, with up) the given one whose field contains the text.
    struct Found {
        std::size_t record = 0;
        std::size_t position = 0;  // character position of the match in the field
    };
    std::optional<Found> Find(std::size_t fromRecord, int field, std::string_view text, bool up) const;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }
    CCutilProfile& Profile() { return m_profile; }
    PgmRules::Padding GetPadding() const { return m_padding; }
    const std::string& GetPathName() const { return m_path; }
    // The name after the last path separator.
    std::string GetFileName() const;
    const std::string& Bytes() const { return m_bytes; }
    const EcrText::Layout& Layout() const { return m_layout; }

    // True when the file on disk is no longer the one that was read (or last saved).
    bool ChangedOnDisk() const;
    // Replaces the file with the bytes held: a temporary file in the same folder, flushed and
    // renamed over it. A file changed on disk since it was read is left alone unless overwrite
    // is given. On failure the old file is intact and the document stays modified.
    SaveResult Save(bool overwriteChanged = false);

private:
    // The profile's part of opening: fields, then bit fields as far as they can be had before
    // the record count is known. Touches only the profile, the fields and the bit fields.
    enum class Definitions { Ready, NoFileInfo, BitsNeedCount, BitsFailed };
    Definitions LoadDefinitions(const std::string& path);
    Definitions PrepareBits(std::string_view path);
    bool LoadSpecialBits(std::string_view path);

    CCutilProfile m_profile;
    std::string m_path;
    std::string m_bytes;
    EcrText::Layout m_layout;
    CFieldList m_fields;
    CBitField m_bitFields;
    PgmRules::Padding m_padding = PgmRules::Padding::Standard;
    bool m_modified = false;
    CPgmDiskFile m_disk;
};
