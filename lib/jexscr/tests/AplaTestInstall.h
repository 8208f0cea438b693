#pragma once
// A temporary installation for the launcher's tests, the current folder while a test runs: a
// base definition with the ECR models a test asks for, a branch list and a screen definition.

#include "BaseDefinitionRecords.h"
#include "DefTestFixture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::uint32_t kAplaAllFunctions = 0x577;

// The eight ON/OFF keys of a function mask.
inline std::string AplaMenuKeys(std::uint32_t mask)
{
    std::string text;
    for (const auto& [key, bit] : kDefBsMenuKeys)
        text += std::string(key) + ((mask & bit) ? "=ON\r\n" : "=OFF\r\n");
    return text;
}

struct AplaModel {
    std::string name;
    std::uint32_t mask;
};

struct AplaBranch {
    std::string name;
    std::string model;
};

class AplaTest : public DefTest {
protected:
    // Models with the functions they permit; the base definition's own menu switches are all on.
    void WriteModels(const std::vector<AplaModel>& models) const
    {
        std::string list;
        std::string sections;
        for (const AplaModel& model : models) {
            list += (list.empty() ? "" : ",") + model.name;
            sections += "[" + model.name + "]\r\n" + AplaMenuKeys(model.mask);
        }
        WriteBase("[INST_ENV]\r\nECR_MODEL_LIST=" + list + "\r\n[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n[MENU_ENTRY]\r\n" +
                  AplaMenuKeys(kAplaAllFunctions) + sections);
    }
    void WriteBranches(const std::vector<AplaBranch>& branches) const
    {
        std::string list = "[BRANCH_LIST]\r\n";
        std::string sections;
        for (const AplaBranch& branch : branches) {
            list += branch.name + "=" + branch.model + "\r\n";
            sections += "[" + branch.name + "]\r\nSTRING_CUSTOMER=Orlak Foods\r\nSTRING_DATETIME=2026,3,14,9,30,0\r\n";
        }
        Write("Data/DefList.ini", list + sections);
    }
    // The current branch and model, the functions the installation's screen definition
    // permits, and any further lines of the launcher's section.
    void WriteScreenDef(std::string_view branch, std::string_view model, std::uint32_t screenMask = kAplaAllFunctions,
                        std::string_view launcherLines = {}) const
    {
        Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=" + std::string(branch) + "\r\nACTIVE_ECR=" +
                                    std::string(model) + "\r\n[SCREEN_ORLAK]\r\n" + AplaMenuKeys(screenMask) +
                                    std::string(launcherLines));
    }
    // Two shops of two models, Eastgate current.
    void WriteDemo() const
    {
        WriteModels({{"MZ4150", kAplaAllFunctions}, {"MZ3900", 0x001 | 0x002 | 0x004 | 0x020 | 0x400}});
        WriteBranches({{"Eastgate", "MZ4150"}, {"Millbrook", "MZ3900"}});
        WriteScreenDef("Eastgate", "MZ4150");
    }
};
