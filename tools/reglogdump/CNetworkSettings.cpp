/*
 * Gathers the network settings from record lines of dump files 900 to 903 and writes them out as
 * the network information report. Collect sends each line to the reader for its file; each reader
 * finds the quoted fields with CDumpRecord::Field and reads fixed offsets from them, so a short or
 * damaged line reads blanks instead of failing. The readers only fill arrays of fixed size, so
 * records may come in any order, and a later record with the same number overwrites an earlier
 * one. Write runs after all lines are collected: it lists each member ECR with the printer
 * assignments it owns, and adds the TCP/IP and serial port settings under the member marked as
 * this ECR.
 */
#include "CNetworkSettings.h"

#include <cstdio>
#include <string_view>

namespace {

// Starts each detail line written under a member line.
constexpr std::string_view kIndent = "              ";
constexpr std::string_view kRule = "---------------------------------------";

// field is the position of the opening quote; the four address parts are the three characters at
// field+1, +4, +7 and +10, read with no separators between them.
CNetworkSettings::SAddress AddressAt(const CDumpRecord& record, std::ptrdiff_t field)
{
    return {record.DecimalAt(field + 1, 3), record.DecimalAt(field + 4, 3),
            record.DecimalAt(field + 7, 3), record.DecimalAt(field + 10, 3)};
}

// %d prints each part as a plain number, without zero padding.
std::string AddressText(const CNetworkSettings::SAddress& a)
{
    char text[64];
    const int n = std::snprintf(text, sizeof text, "%d.%d.%d.%d", a[0], a[1], a[2], a[3]);
    return std::string(text, std::size_t(n));
}

std::string DeviceName(int device)
{
    if (device >= 1 && device <= 3)
        return "PRN" + std::to_string(device);
    if (device >= 11 && device <= 26)
        return "LAN" + std::to_string(device - 10);
    return "??";
}

// The names are padded to one width of 13 characters; an unknown role gives an empty view, and
// WriteMember then leaves out the role line.
std::string_view RoleText(int role)
{
    switch (role) {
    case 0:
        return "SATELLITE    ";
    case 1:
        return "MASTER       ";
    case 2:
        return "BACKUP MASTER";
    case 3:
        return "SELF MASTER  ";
    default:
        return {};
    }
}

// An empty view means a model outside this table, including the -1 of a port the dump never gave,
// and WriteThisEcr then skips that port.
std::string_view ModelName(int model)
{
    switch (model) {
    case 0:
        return "TM-T88  ";
    case 2:
        return "TM-U220 ";
    case 3:
        return "QR150   ";
    case 10:
        return "QR170   ";
    case 12:
        return "TM-J7100";
    default:
        return {};
    }
}

// Speed 0 is 19.2Kbps and 1 is 9600bps; any other value prints "?bps".
std::string_view SpeedText(int speed)
{
    switch (speed) {
    case 0:
        return "19.2Kbps";
    case 1:
        return "9600bps ";
    default:
        return "?bps";
    }
}

} // namespace

void CNetworkSettings::Collect(std::int32_t file, const CDumpRecord& record)
{
    // Record lines of any other file are ignored, so the caller may pass every record of the dump
    // here.
    switch (file) {
    case 900:
        CollectTcpIp(record);
        break;
    case 901:
        CollectMember(record);
        break;
    case 902:
        CollectSerialPort(record);
        break;
    case 903:
        CollectAssignment(record);
        break;
    default:
        break;
    }
}

void CNetworkSettings::CollectTcpIp(const CDumpRecord& record)
{
    // Files with five-digit record numbers keep the settings in their first field.
    const std::ptrdiff_t field = record.Field(record.At(5) == ',' ? 1 : 2);
    // Record 1 holds the server flags, records 2 to 4 the lease, mask and gateway, and records 11
    // to 26 the LAN printers 1 to 16.
    const std::int32_t r = record.Number();
    if (r == 1) {
        // The flag character is used as bits: '3' (51) sets both servers, while '1' (49) sets only
        // DHCP.
        const auto flags = static_cast<unsigned char>(record.At(field + 12));
        m_dhcpServer = (flags & 1) != 0;
        m_ftpServer = (flags & 2) != 0;
    } else if (r == 2) {
        m_dhcpLease = AddressAt(record, field);
    } else if (r == 3) {
        m_subnetMask = AddressAt(record, field);
    } else if (r == 4) {
        m_gateway = AddressAt(record, field);
    } else if (r >= 11 && r < 11 + kLanPrinters) {
        // Record 11 fills LAN printer 1 at index 0, and record 26 fills LAN printer 16 at index
        // 15.
        m_lanPrinters[std::size_t(r - 11)] = AddressAt(record, field);
    }
}

void CNetworkSettings::CollectMember(const CDumpRecord& record)
{
    const std::int32_t r = record.Number();
    // Only records 1 to 32 are members; record r fills slot r-1, so the report lists members in
    // record-number order.
    if (r < 1 || r > kMembers)
        return;
    SMember& member = m_members[std::size_t(r - 1)];
    const std::ptrdiff_t field2 = record.Field(2);
    const char state = record.At(field2 + 2);
    // A missing field reads as blanks, and any state other than '1' or '2' becomes 0, which leaves
    // the member out of the report.
    member.state = (state == '1' || state == '2') ? state : 0;
    // The name keeps all 12 characters, trailing blanks included, because WriteAssignment compares
    // it with 12-character owner names.
    member.name = std::string(record.Chars(record.Field(1) + 1, 12).View());
    // Role is the single digit two places after the state character.
    member.role = record.DecimalAt(field2 + 4, 1);
    member.address = AddressAt(record, record.Field(3));
}

void CNetworkSettings::CollectSerialPort(const CDumpRecord& record)
{
    int port = -1;
    // Records 4, 5, 11 and 10 map in that order to printer 1, printer 2, printer 3 and the slip
    // printer.
    switch (record.Number()) {
    case 4:
        port = 0;
        break;
    case 5:
        port = 1;
        break;
    case 11:
        port = 2;
        break;
    case 10:
        port = 3;
        break;
    default:
        return;
    }
    std::ptrdiff_t base = record.Field(1);
    if (base == CDumpRecord::kMissing)
        return;
    // Some ECRs keep a shorter first field; the port settings then sit 6 characters earlier.
    if (record.At(base + 11) == '"')
        base -= 6;
    SSerialPort& p = m_ports[std::size_t(port)];
    p.com = record.DecimalAt(base + 13, 1);
    p.speed = record.DecimalAt(base + 14, 1);
    // The model is two digits, so model 10 (QR170) is told apart from model 1.
    p.model = record.DecimalAt(base + 15, 2);
}

void CNetworkSettings::CollectAssignment(const CDumpRecord& record)
{
    // Target 1 is the receipt printer (slot 0), 2 the report printer (slot 1), and 50 to 65 the
    // orders: target 53 goes to slot 5, which WriteMember prints as Order[4].
    const std::int32_t target = record.DecimalAt(record.Field(1) + 1, 2);
    std::size_t slot = 0;
    if (target == 1)
        slot = 0;
    else if (target == 2)
        slot = 1;
    else if (target >= 50 && target < 50 + kOrders)
        slot = std::size_t(2 + target - 50);
    else
        return;
    SAssignment& main = m_assignments[slot][0];
    SAssignment& backup = m_assignments[slot][1];
    // Both entries are marked as given even when their fields are blank, so a later record for the
    // same target replaces both.
    main.set = backup.set = true;
    main.owner = std::string(record.Chars(record.Field(2) + 1, 12).View());
    backup.owner = std::string(record.Chars(record.Field(3) + 1, 12).View());
    main.device = record.DecimalAt(record.Field(4) + 1, 2);
    backup.device = record.DecimalAt(record.Field(5) + 1, 2);
}

void CNetworkSettings::Write(COutBuffer& out) const
{
    // Only members with a state of '1' or '2' are written, so an empty member table leaves just
    // the heading between blank lines.
    out.EndLine();
    out.Append("Network information.");
    out.EndLine();
    for (const SMember& member : m_members)
        if (member.state != 0)
            WriteMember(out, member);
    out.EndLine();
}

void CNetworkSettings::WriteMember(COutBuffer& out, const SMember& member) const
{
    out.EndLine();
    // '*' marks this ECR; the 12-character name that follows keeps the address in one column.
    out.Put(member.state == '2' ? '*' : ' ');
    out.Append(member.name);
    out.Put(' ');
    out.Append(AddressText(member.address));
    out.EndLine();

    const std::string_view role = RoleText(member.role);
    if (!role.empty()) {
        out.Append(kIndent);
        out.Append(role);
        out.EndLine();
    }

    WriteAssignment(out, member, "-> Receipt(Main)  ", m_assignments[0][0]);
    WriteAssignment(out, member, "-> Receipt(Backup)", m_assignments[0][1]);
    WriteAssignment(out, member, "-> Report(Main)   ", m_assignments[1][0]);
    WriteAssignment(out, member, "-> Report(Backup) ", m_assignments[1][1]);
    // Order n sits in slot 1+n, so orders 1 to 16 use slots 2 to 17, just after receipt and
    // report.
    for (int n = 1; n <= kOrders; ++n) {
        const std::string number = std::to_string(n);
        const auto& order = m_assignments[std::size_t(1 + n)];
        WriteAssignment(out, member, "-> Order[" + number + "](Main)  ", order[0]);
        WriteAssignment(out, member, "-> Order[" + number + "](Backup)", order[1]);
    }

    // The TCP/IP and serial port settings belong to this ECR only, so they appear under the member
    // with state '2'.
    if (member.state == '2')
        WriteThisEcr(out);
}

void CNetworkSettings::WriteAssignment(COutBuffer& out, const SMember& member,
                                       const std::string& label,
                                       const SAssignment& assignment) const
{
    // Every member is checked against every given assignment, and each one prints only under the
    // member that owns it.
    if (!assignment.set)
        return;
    // The ECR's own printers are assigned to "MY PRINTER" rather than to its name.
    const bool mine = assignment.owner == member.name ||
                      (member.state == '2' && assignment.owner == "MY PRINTER  ");
    if (!mine)
        return;
    out.Append(kIndent);
    out.Append(label);
    out.Put(' ');
    out.Append(member.name);
    out.Put(' ');
    out.Append(DeviceName(assignment.device));
    // Only LAN1 to LAN16 have an address; a device number past them names no printer.
    if (assignment.device >= 11 && assignment.device < 11 + kLanPrinters) {
        out.Append(" (");
        out.Append(AddressText(m_lanPrinters[std::size_t(assignment.device - 11)]));
        out.Put(')');
    }
    out.EndLine();
}

void CNetworkSettings::WriteThisEcr(COutBuffer& out) const
{
    out.Append(kIndent);
    out.Append(kRule);
    out.EndLine();

    out.Append(kIndent);
    out.Append("TCP/IP          : ");
    // An unset flag writes nothing, but the space between the two flags is always written.
    out.Append(m_dhcpServer ? "DHCP Server" : "");
    out.Put(' ');
    out.Append(m_ftpServer ? "FTP Server" : "");
    out.EndLine();

    const std::pair<std::string_view, const SAddress*> addresses[] = {
        {"DHCP Lease      :", &m_dhcpLease},
        {"Subnet Mask     :", &m_subnetMask},
        {"Default Gateway :", &m_gateway},
    };
    for (const auto& [label, address] : addresses) {
        out.Append(kIndent);
        out.Append(label);
        out.Put(' ');
        out.Append(AddressText(*address));
        out.EndLine();
    }

    out.Append(kIndent);
    out.Append(kRule);
    out.EndLine();

    static constexpr std::string_view kPortLabels[] = {
        "RS232C Printer 1 :", "RS232C Printer 2 :", "RS232C Printer 3 :", "RS232C SLIP      :"};
    // Ports print in the order of kPortLabels, which matches the index set in CollectSerialPort.
    for (std::size_t i = 0; i < m_ports.size(); ++i) {
        const SSerialPort& port = m_ports[i];
        const std::string_view model = ModelName(port.model);
        if (model.empty())
            continue;
        out.Append(kIndent);
        out.Append(kPortLabels[i]);
        out.Put(' ');
        out.Append(model);
        out.Append(" COM");
        out.Append(std::to_string(port.com));
        out.Put(' ');
        out.Append(SpeedText(port.speed));
        out.EndLine();
    }
}
