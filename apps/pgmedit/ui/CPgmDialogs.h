#pragma once
// The program editor's small dialogs: the file dialog of the start-up ("File Title"), the
// Range Paste dialog and the Search dialog of the record view.

#include "EcrFileRecords.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <string>
#include <vector>

class CPgmNumEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

// The files of the current ECR the editor may open, with their comments.
class CPgmFileDlg : public QDialog {
    Q_OBJECT
public:
    // The list holds the viewable files that have a number, from the program folder given.
    CPgmFileDlg(const std::vector<_ECRFile_Information>& files, std::string programFolder, QWidget* parent = nullptr);

    // The file chosen, as it is named in the list, and the comment to give it.
    const std::string& FileName() const { return m_fileName; }
    const std::string& Comment() const { return m_comment; }

    static constexpr int kCommentLimit = 124;

private:
    void OnLbnSelchangeListFile();
    void OnLbnDblclkListFile(QListWidgetItem* item);
    void OnEnChangeEditComment();
    void OnOK();

    std::string m_folder;
    std::string m_fileName;
    std::string m_comment;
    std::vector<_ECRFile_Information> m_files;
    QLabel* m_titlePane = nullptr;
    QLineEdit* m_editName = nullptr;
    QListWidget* m_listFile = nullptr;
    QPlainTextEdit* m_editComment = nullptr;
};

// "Range Paste": the first and last record of a paste, both preset to the current record.
class CPgmRangePasteDlg : public QDialog {
    Q_OBJECT
public:
    CPgmRangePasteDlg(std::size_t current, std::size_t count, QWidget* parent = nullptr);
    std::size_t First() const { return m_first; }
    std::size_t Last() const { return m_last; }

private:
    void OnBnClickedPaste();

    std::size_t m_count;
    std::size_t m_first = 0;
    std::size_t m_last = 0;
    CPgmNumEdit* m_spinStart = nullptr;
    CPgmNumEdit* m_spinEnd = nullptr;
    QLineEdit* m_editStart = nullptr;
    QLineEdit* m_editEnd = nullptr;
};

// "Search": a text to look for in the current field of the following or preceding records.
class CPgmSearchDlg : public QDialog {
    Q_OBJECT
public:
    CPgmSearchDlg(const QString& fieldTitle, const QString& text, int width, QWidget* parent = nullptr);
    QString Text() const;
    bool Up() const { return m_up; }

private:
    QLineEdit* m_editText = nullptr;
    bool m_up = false;
};
