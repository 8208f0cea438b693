/*
 * Builds the test inputs as text. The profile has one PLU file layout with a mask and a bit-field
 * layout, plus a special file with a bit layout per record. PgmTestFile joins the header with
 * three PgmTestRecord lines into one program file string.
 */
#pragma once
// A small model profile and program file for the editor's tests: five fields of every kind the
// editor treats differently (PLU code, character, price, bit field, a read-only quantity).

#include "TestDir.h"

#include <string>

// FILE0004 maps five field numbers to the classes listed in FIELD_INF, and its fourth field
// carries mask F0. FILE0022 declares NUM_RECORDS=5 but has a bit layout for record 1 only.
inline constexpr const char* kPgmTestProfile =
    "[FILE_INF]\r\n"
    "DATAFILES=47\r\n"
    "SPECIALFILES=22\r\n"
    "[PGMFILES]\r\n"
    "004=PLU\r\n"
    "022=Special\r\n"
    "[FIELD_INF]\r\n"
    "QTYFIELDS=08\r\n"
    "CHARFIELDS=02\r\n"
    "PRICEFIELDS=03\r\n"
    "PLUCODEFIELDS=01\r\n"
    "BITFIELDS=06\r\n"
    "[FIELD_TITLES]\r\n"
    "01=PLU Code\r\n"
    "02=Description\r\n"
    "03=Price\r\n"
    "06=Status\r\n"
    "08=Stock\r\n"
    "[FILE0004]\r\n"
    "F01N=01,P\r\nF01L=2\r\n"
    "F02N=02,P\r\nF02L=6\r\n"
    "F03N=03,P\r\nF03L=3\r\n"
    "F04N=06,P\r\nF04L=1\r\nF04M=F0\r\n"
    "F05N=08,P\r\nF05L=2\r\nF05E=OFF\r\n"
    "[FILE0004_BITINFO]\r\nBITFIELDS=06\r\n"
    "[FILE0004_BITFIELD06]\r\nBITS_DIGITS=D2\r\nD2.1=Open price\r\nD2.2=Weighed\r\n"
    "[FILE0022]\r\n"
    "F01N=06,P\r\nF01L=1\r\n"
    "[FILE0022_BITINFO]\r\nBITFIELDS=06\r\nNUM_RECORDS=5\r\n"
    "[FILE0022_BITFIELD06_REC00001]\r\nBITS_DIGITS=D1\r\nD1.1=One\r\n";

inline constexpr const char* kPgmTestHeader =
    "\"C\",\"n:P0004:\"\r\n"
    "\"H\",\"32\",\"01\",\"0000\",\"050101\",\"0907\",\"0001\",\"00\",\"02\"\r\n"
    "\"F\",\"FILE004\",\"P\",\"P\",\"0001\"\r\n";

// The record number is written as five digits, each value is quoted and comma-separated, and the
// line ends with CRLF; snprintf cuts anything beyond 127 characters.
inline std::string PgmTestRecord(int number, const char* plu, const char* text, const char* price,
                                 const char* status, const char* stock)
{
    char line[128];
    std::snprintf(line, sizeof line, "%05d,\"%s\",\"%s\",\"%s\",\"%s\",\"%s\"\r\n", number, plu, text, price,
                  status, stock);
    return line;
}

// The third description holds a comma, and the status values are lower-case hexadecimal.
inline std::string PgmTestFile()
{
    return std::string(kPgmTestHeader) + PgmTestRecord(1, "00A1", "ROLLS ", "000249", "a5", "0008") +
           PgmTestRecord(2, "00A2", "BREAD ", "001484", "00", "0010") +
           PgmTestRecord(3, "00B7", "MILK,1", "000099", "0f", "0000");
}
