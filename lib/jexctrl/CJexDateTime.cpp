#include "CJexDateTime.h"

#include <ctime>

CJexDateTime::CJexDateTime(std::int64_t year, std::int64_t month, std::int64_t day,
                           std::int64_t hour, std::int64_t minute, std::int64_t second) {
    SetDateTime(year, month, day, hour, minute, second);
}

int CJexDateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    if (month == 2) {
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        return leap ? 29 : 28;
    }
    return kDays[month - 1];
}

bool CJexDateTime::SetDateTime(std::int64_t year, std::int64_t month, std::int64_t day,
                               std::int64_t hour, std::int64_t minute, std::int64_t second) {
    *this = CJexDateTime();
    // The numbers come from files as unsigned 32-bit values; compare them wide before any
    // narrowing so that a huge value cannot wrap into range.
    if (year < 100 || year > 9999 || month < 1 || month > 12)
        return false;
    if (day < 1 || day > DaysInMonth(static_cast<int>(year), static_cast<int>(month)))
        return false;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return false;
    m_valid = true;
    m_year = static_cast<int>(year);
    m_month = static_cast<int>(month);
    m_day = static_cast<int>(day);
    m_hour = static_cast<int>(hour);
    m_minute = static_cast<int>(minute);
    m_second = static_cast<int>(second);
    return true;
}

CJexDateTime CJexDateTime::Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (now == static_cast<std::time_t>(-1) || localtime_r(&now, &local) == nullptr)
        return {};
    // A leap second (tm_sec 60) is not a time the branch list can hold; keep the last valid one.
    const int second = local.tm_sec > 59 ? 59 : local.tm_sec;
    return CJexDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, second);
}
