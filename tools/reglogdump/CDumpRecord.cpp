/*
 * Hands CodeValue::Decimal either the whole line or count characters from a position, with blanks
 * wherever they fall past the line's end.
 */
#include "CDumpRecord.h"

#include "CodeValue.h"

std::int32_t CDumpRecord::Number() const noexcept
{
    return CodeValue::Decimal(m_line);
}

std::int32_t CDumpRecord::DecimalAt(std::ptrdiff_t pos, std::size_t count) const noexcept
{
    return CodeValue::Decimal(Chars(pos, count).View());
}
