// Fuzz target for ECR program text files: the input is the file. Beyond memory errors it checks
// the promises callers build on: a layout always lies inside the bytes, field writes never change
// a length, and a comment replacement leaves a layout equal to a fresh scan of the new bytes.

#include "EcrTextFile.h"
#include "FuzzCheck.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace EcrText;

// Checks that a layout lies inside the bytes. The record count is the number of whole records
// after the header, so with 100 bytes, a header of 20 and records of 30, two records are counted
// and the last 20 bytes belong to none. A C line must be a substring of the header at its offset;
// a layout without one must carry an empty C line.
void CheckLayout(std::string_view bytes, const Layout& layout)
{
    FUZZ_CHECK(layout.headerLength <= bytes.size());
    if (layout.recordLength == 0) {
        FUZZ_CHECK(layout.recordCount == 0);
    } else {
        FUZZ_CHECK(layout.recordCount ==
                   (bytes.size() - layout.headerLength) / layout.recordLength);
    }
    if (layout.HasCLine()) {
        FUZZ_CHECK(layout.cLineOffset + layout.cLine.size() <= layout.headerLength);
        FUZZ_CHECK(bytes.substr(layout.cLineOffset, layout.cLine.size()) == layout.cLine);
    } else {
        FUZZ_CHECK(layout.cLine.empty());
    }
}

void CheckFields(std::string_view input, const Layout& layout, ScanForm form)
{
    const std::size_t count = layout.recordCount;
    // Probes the first two records, the last one and two past the end. With no records, count - 1
    // wraps to the largest size_t, so every probe is then out of range.
    for (const std::size_t record : {std::size_t{0}, std::size_t{1}, count - 1, count, count + 1}) {
        for (std::size_t position = 0; position < 6; ++position) {
            // ReadField must return exactly the requested width for any record and position,
            // including out-of-range ones and a width of zero.
            for (const std::size_t width : {0, 3, 40})
                FUZZ_CHECK(ReadField(input, layout, record, position, width).size() == width);
            const auto span = LocateField(input, layout, record, position);
            if (!span)
                continue;
            // A span is only found for an existing record and a position above 0, and it must lie
            // within that record's slot.
            FUZZ_CHECK(record < count && position > 0);
            const std::size_t slot = layout.headerLength + record * layout.recordLength;
            FUZZ_CHECK(span->begin >= slot);
            FUZZ_CHECK(span->begin + span->length <= slot + layout.recordLength);

            // Works on a copy, so that the input stays the reference for every comparison below.
            std::string bytes(input);
            const std::string wide(span->length + 1, 'z');
            // A value one byte wider than the field is refused and leaves the bytes untouched.
            FUZZ_CHECK(WriteField(bytes, layout, record, position, wide) == Error::FieldTooNarrow);
            FUZZ_CHECK(bytes == input);
            const std::string value(span->length, 'z');
            // A value of exactly the field's width is written in place: the length is unchanged,
            // the bytes on both sides of the span are unchanged, a fresh scan finds the same
            // layout, and the value reads back.
            FUZZ_CHECK(WriteField(bytes, layout, record, position, value) == Error::None);
            FUZZ_CHECK(bytes.size() == input.size());
            FUZZ_CHECK(bytes.compare(0, span->begin, input, 0, span->begin) == 0);
            FUZZ_CHECK(bytes.compare(span->begin + span->length, std::string::npos, input,
                                     span->begin + span->length) == 0);
            FUZZ_CHECK(FindLayout(bytes, form) == layout);
            FUZZ_CHECK(ReadField(bytes, layout, record, position, span->length) == value);
        }
    }
}

// Replaces the comment on copies of the bytes and the layout, so each call starts from the
// unchanged input.
void CheckComment(std::string_view input, const Layout& layout, ScanForm form,
                  std::string_view comment)
{
    std::string bytes(input);
    Layout changed = layout;
    const CommentChange change = ReplaceComment(bytes, changed, comment);
    // An invalid comment must be refused with neither the bytes nor the layout changed.
    if (!IsValidComment(comment)) {
        FUZZ_CHECK(change.error == Error::BadComment && bytes == input && changed == layout);
        return;
    }
    FUZZ_CHECK(change.error == Error::None);
    // The reported delta must equal the change in length, and a nonzero delta implies a reported
    // modification.
    FUZZ_CHECK(static_cast<std::ptrdiff_t>(bytes.size()) ==
               static_cast<std::ptrdiff_t>(input.size()) + change.delta);
    FUZZ_CHECK(change.delta == 0 || change.modified);
    // The updated layout must equal a fresh scan of the new bytes, with the same records unchanged
    // after the header.
    FUZZ_CHECK(changed == FindLayout(bytes, form));
    FUZZ_CHECK(changed.recordCount == layout.recordCount);
    FUZZ_CHECK(bytes.substr(changed.headerLength) == input.substr(layout.headerLength));
    if (!comment.empty()) {
        FUZZ_CHECK(changed.cLine == "\"C\",\"" + std::string(comment) + "\"\r\n");
        // The comment is read back only when the C line starts the file and the comment is at most
        // 247 characters long.
        if (changed.cLineOffset == 0 && comment.size() <= 247)
            FUZZ_CHECK(CommentFromText(bytes) == comment);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    FUZZ_CHECK(CommentFromText(input).size() <= 254);

    // A comment made from the input's own bytes, valid or not.
    const std::string fromInput(input.substr(0, 160));
    const std::string longComment(130, 'c');
    // Every input is checked under both scan forms.
    for (const ScanForm form : {ScanForm::Editor, ScanForm::TaxTable}) {
        const Layout layout = FindLayout(input, form);
        CheckLayout(input, layout);
        CheckFields(input, layout, form);
        // The comments tried are the empty one, one letter, two case variants of one text, up to
        // 160 bytes of the input itself, and 130 letters.
        for (const std::string_view comment :
             {std::string_view(), std::string_view("x"), std::string_view("n:P0795:"),
              std::string_view("N:p0795:"), std::string_view(fromInput),
              std::string_view(longComment)})
            CheckComment(input, layout, form, comment);
    }
    return 0;
}
