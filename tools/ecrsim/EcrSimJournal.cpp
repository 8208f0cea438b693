/*
 * Checks the MACHINE:YYYYMMDD spec, builds a day of fixed sample receipts for that machine and
 * date through JrnMakeBinary, and writes them into the folder as the journal data file.
 */
#include "EcrSimJournal.h"

#include "JournalData.h"

#include <cstdio>
#include <fstream>

bool EcrSimWriteJournal(const std::string& folder, const std::string& spec, std::string& message)
{
    int machine = 0, year = 0, month = 0, day = 0;
    char rest = 0;
    // A result of exactly 4 means the date part was read and nothing followed it. A trailing
    // character fills rest and returns 5. Month and day are checked only to lie within 0 to 99.
    if (std::sscanf(spec.c_str(), "%d:%4d%2d%2d%c", &machine, &year, &month, &day, &rest) != 4 || machine < 0 ||
        machine > 99 || year < 2000 || year > 2099 || month < 0 || month > 99 || day < 0 || day > 99) {
        message = "--journal: not MACHINE:YYYYMMDD: " + spec;
        return false;
    }
    const std::vector<std::vector<std::string>> receipts = {
        {"CLERK 01", "COFFEE              2.50", "CROISSANT           1.90", "\x03TOTAL 4.40", "CASH                5.00",
         "CHANGE              0.60"},
        {"CLERK 02", "MILK 1L             1.15", "BREAD               2.30", "APPLES 1.2KG        2.64",
         "\x03TOTAL 6.09", "CARD                6.09"},
        {"CLERK 01", "NEWSPAPER           1.80", "\x03TOTAL 1.80", "CASH                2.00", "CHANGE              0.20"},
        {"CLERK 01", "X REPORT", "GROSS SALES        12.29", "NET SALES          12.29", "CASH IN DRAWER      6.20"},
    };
    const std::string bytes = JrnMakeBinary(machine, year, month, day, 8, 30, receipts, 101);
    const std::string path = folder + "/FILE0058P.DAT";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    // The stream's fail state survives close, so this one test catches a failed open, write or
    // close.
    if (!out) {
        message = "cannot write " + path;
        return false;
    }
    return true;
}
