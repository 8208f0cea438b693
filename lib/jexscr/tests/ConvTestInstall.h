#pragma once
// A temporary installation for the conversion screens, the current folder while a test runs:
// two shops (Shop1 on the model with the lower-case data file layout, Shop2 on another), their
// profiles with print-logo sizes, logo definition files in the installation's Env folder.

#include "ConvFileIo.h"
#include "ConvTestData.h"
#include "DefTestFixture.h"
#include "EcrDataFile.h"

#include <QFile>
#include <QStringList>

#include <string>
#include <vector>

class ConvTest : public DefTest {
protected:
    void SetUp() override
    {
        DefTest::SetUp();
        WriteBase("[INST_ENV]\r\nFOLDER_ENV=" + Path("Env") +
                  "\r\nECR_MODEL_LIST=MZ4150,MZ3900\r\n"
                  "[EXEC_ENV]\r\nROOT_PATH=.\\Data\r\n"
                  "[MZ4150]\r\nFUNC_RVS_PRTLOGO=ON\r\nSOUND=ON\r\nG_LOGO=ON\r\nTOUCH_KEY=ON\r\n"
                  "[MZ3900]\r\nFUNC_RVS_PRTLOGO=OFF\r\nSOUND=ON\r\nG_LOGO=ON\r\nTOUCH_KEY=ON\r\n"
                  "[PRTLOGO_MZ4150]\r\nRECEIPT_TOP=47,LGTOP.DEF,1\r\nSLIP=49,LGSLIP.DEF,2\r\n"
                  "[PRTLOGO_MZ3900]\r\nRECEIPT_TOP=47,LG39.DEF,1\r\n");
        Write("Data/DefList.ini", "[BRANCH_LIST]\r\nShop1=MZ4150\r\nShop2=MZ3900\r\n[Shop1]\r\n[Shop2]\r\n");
        const std::string profile = "[G_LOGO]\r\nRECEIPT_TOP=432,104\r\nSLIP=360,104\r\n"
                                    "[FILE0047]\r\nF01N=30,P\r\nF01L=13\r\n[FILE0049]\r\nF01N=30,P\r\nF01L=13\r\n";
        Write("Data/ECR_Def/Shop1/MZ4150.ini", profile);
        Write("Data/ECR_Def/Shop2/MZ3900.ini", profile);
        Write("Env/LGTOP.DEF", BuildEcrDataHeader({EcrLayout::Lower, 47, 30, 0, 0, {}}));
        Write("Env/LGSLIP.DEF", BuildEcrDataHeader({EcrLayout::Lower, 49, 30, 0, 0, {}}));
        Write("Env/LG39.DEF", BuildEcrDataHeader({EcrLayout::Upper, 47, 30, 0, 0, {}}));
        UseShop("Shop1", "MZ4150");
    }

    void UseShop(const std::string& branch, const std::string& model) const
    {
        Write("Data/Orlak.ini", "[COMMON_INFO]\r\nACTIVE_BRANCH=" + branch + "\r\nACTIVE_ECR=" + model + "\r\n");
        m_branch = branch;
    }
    std::string Branch(std::string_view folder) const { return "Data/ECR_Def/" + m_branch + "/" + std::string(folder); }

    // Files outside the installation, as an operator's desktop holds them.
    QString Outside(const std::string& name, const std::string& bytes) const
    {
        Write("outside/" + name, bytes);
        return QFile::decodeName(QByteArray::fromStdString(Path("outside/" + name)));
    }
    QStringList Bitmaps(int count, int width, int height, const std::string& prefix = "key") const
    {
        QStringList paths;
        for (int i = 1; i <= count; ++i)
            paths << Outside(prefix + std::to_string(i) + ".bmp",
                             convtest::Bmp24Solid(width, height, {static_cast<std::uint8_t>(i), 0, 0}));
        return paths;
    }

    mutable std::string m_branch;
};
