#pragma once
// A test installation for Jex_Transfer: the demo installation copied into a temporary folder
// (the current folder while a test runs), branches added as copies of Eastgate, ECRs pointed at
// loopback addresses, and the built program run there with a bound on its time.

#include "BranchTestInstall.h"
#include "CCtrlCmn.h"
#include "CCutilProfile.h"
#include "CDefBrnInfo.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

class TransferTestInstall : public BranchTestInstall {
protected:
    struct Run {
        int exit = -1;
        std::string out;
        std::string err;
        std::vector<QJsonObject> rows;  // the --json lines
    };

    std::string BranchFolder(const std::string& branch) const { return Path(Folder(branch)); }
    std::string ProfilePath(const std::string& branch) const
    {
        std::string path;
        CCutilProfile().MakeECRInfoPath(branch, path);
        return path;
    }
    std::string Pgm(const std::string& branch, const std::string& name = {}) const
    {
        return (std::filesystem::path(BranchFolder(branch)) / "PROGRAM" / name).string();
    }

    // A new branch of the model MZ4150, made from Eastgate's folder, with a log of its own and
    // every ECR out of use until a test points it somewhere.
    void AddBranch(const std::string& name)
    {
        namespace fs = std::filesystem;
        fs::copy(BranchFolder("Eastgate"), BranchFolder(name), fs::copy_options::recursive);
        _BranchDefinition_ManagementInformation record;
        record.name = name;
        record.ecrModel = "MZ4150";
        ASSERT_TRUE(CDefBrnInfo().AddBrnInfo(nullptr, record));
        ASSERT_TRUE(CCtrlCmn().SetIniFileString(ProfilePath(name), "SYSTEM", "LOG", BranchFolder(name) + "/ECR.LOG"));
        for (int n = 1; n <= 4; ++n)
            SetEcr(name, n, "127.0.0.1", false);
    }
    // Points ECR n of a branch at an address; only loopback addresses are ever given.
    void SetEcr(const std::string& branch, int n, const std::string& address, bool inUse)
    {
        ASSERT_EQ(address.rfind("127.", 0), 0u);
        CCutilProfile profile{std::string()};
        _BaseDefinition_ConnectECRInformation ecr;
        ASSERT_TRUE(profile.GetBrnOneCnctInfo(branch, n, ecr));
        ecr.ipAddress = address;
        ecr.inUse = inUse ? 1 : 0;
        ASSERT_TRUE(profile.SetBrnOneCnctInfo(branch, ecr));
    }

    // Runs the program in the installation; killed when it outlives `boundMs`.
    Run Transfer(const QStringList& args, const QProcessEnvironment& extra = {}, int boundMs = 90000) const
    {
        QProcess process;
        process.setWorkingDirectory(QString::fromStdString(m_dir.path()));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& key : extra.keys())
            environment.insert(key, extra.value(key));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(JEX_TRANSFER), args);
        Run run;
        if (!process.waitForFinished(boundMs)) {
            process.kill();
            process.waitForFinished(5000);
            ADD_FAILURE() << "Jex_Transfer did not end within " << boundMs << " ms";
            return run;
        }
        run.exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.out = process.readAllStandardOutput().toStdString();
        run.err = process.readAllStandardError().toStdString();
        if (args.contains("--json"))
            for (const QByteArray& line : QByteArray::fromStdString(run.out).split('\n'))
                if (!line.trimmed().isEmpty())
                    run.rows.push_back(QJsonDocument::fromJson(line).object());
        return run;
    }
};
