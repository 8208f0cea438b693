#pragma once
// A local calendar date and time that knows whether it is valid. A branch keeps its last
// update time in this form; a stored time that does not name a real moment reads as invalid
// and every accessor then gives -1.

#include <cstdint>

class CJexDateTime {
public:
    CJexDateTime() = default;  // invalid
    CJexDateTime(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                 std::int64_t minute, std::int64_t second);

    // The current local time (seconds precision). Invalid only when the clock cannot be read.
    static CJexDateTime Now();

    // Sets the time; it becomes invalid unless the six numbers name an existing date and time
    // with year 100 to 9999. Returns the new validity.
    bool SetDateTime(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t hour,
                     std::int64_t minute, std::int64_t second);
    void SetInvalid() { *this = CJexDateTime(); }

    bool IsValid() const { return m_valid; }
    int GetYear() const { return m_valid ? m_year : -1; }
    int GetMonth() const { return m_valid ? m_month : -1; }
    int GetDay() const { return m_valid ? m_day : -1; }
    int GetHour() const { return m_valid ? m_hour : -1; }
    int GetMinute() const { return m_valid ? m_minute : -1; }
    int GetSecond() const { return m_valid ? m_second : -1; }

    static int DaysInMonth(int year, int month);

    bool operator==(const CJexDateTime&) const = default;

private:
    bool m_valid = false;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
};
