#pragma once
// CNetworkSettings: the network of ECRs and printers as a settings dump describes it
// (TCP/IP file 900, member ECRs 901, serial ports 902, printer assignments 903), and the
// network information report made from it.

#include "CDumpRecord.h"
#include "COutBuffer.h"

#include <array>
#include <cstdint>
#include <string>

class CNetworkSettings {
public:
    // Takes what it needs from a record line of the given file; other files are ignored.
    void Collect(std::int32_t file, const CDumpRecord& record);
    void Write(COutBuffer& out) const;

    static constexpr int kMembers = 32;
    static constexpr int kLanPrinters = 16;
    static constexpr int kOrders = 16;

    using SAddress = std::array<int, 4>;
    struct SMember {
        char state = 0; // '1' member, '2' this ECR; anything else: no member
        std::string name = std::string(12, ' ');
        int role = -1;
        SAddress address{};
    };
    struct SAssignment {
        bool set = false; // an assignment the dump never gave matches no member
        std::string owner = std::string(12, ' ');
        int device = 0;
    };
    struct SSerialPort {
        int model = -1; // -1: no such port in the dump
        int com = 0;
        int speed = 0;
    };

private:
    void CollectTcpIp(const CDumpRecord& record);
    void CollectMember(const CDumpRecord& record);
    void CollectSerialPort(const CDumpRecord& record);
    void CollectAssignment(const CDumpRecord& record);
    void WriteMember(COutBuffer& out, const SMember& member) const;
    void WriteAssignment(COutBuffer& out, const SMember& member, const std::string& label,
                         const SAssignment& assignment) const;
    void WriteThisEcr(COutBuffer& out) const;

    bool m_dhcpServer = false;
    bool m_ftpServer = false;
    SAddress m_dhcpLease{};
    SAddress m_subnetMask{};
    SAddress m_gateway{};
    std::array<SAddress, kLanPrinters> m_lanPrinters{};
    std::array<SMember, kMembers> m_members{};
    // Receipt, report, then orders 1 to 16; main and backup each.
    std::array<std::array<SAssignment, 2>, 2 + kOrders> m_assignments{};
    // Printer 1, printer 2, printer 3, slip printer.
    std::array<SSerialPort, 4> m_ports{};
};
