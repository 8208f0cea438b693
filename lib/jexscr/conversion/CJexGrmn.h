#pragma once
// The bitmap conversion screen frame shared by the graphic logo and touch key screens: the list
// of file slots, the buttons that fill and order it, the reading of dropped or selected bitmaps
// with its report, the preview of the chosen slot, and the Exit confirmation. The derived
// screen fills in start-up, Convert, Reverse, the change of the FILE choice and its guide text.

#include "ConvFolders.h"
#include "GrmnRules.h"

#include <QDialog>
#include <QImage>
#include <QStringList>

#include <memory>

class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The preview box: the picture scaled down to fit, centred, never enlarged.
class CGrmnView : public QWidget {
    Q_OBJECT
public:
    explicit CGrmnView(QWidget* parent = nullptr);
    void SetImage(const QImage& image);
    const QImage& Image() const { return m_image; }
    // The rectangle the picture is drawn into for a given area (integer percentages).
    static QRect PictureRect(QSize picture, QRect area);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

class CJexGrmn : public QDialog {
    Q_OBJECT

public:
    // mode: 2 graphic logo, 1 touch keys (kept; the derived screen decides the behaviour).
    CJexGrmn(int mode, QWidget* parent = nullptr);
    ~CJexGrmn() override;

    int Mode() const { return m_mode; }
    CGrmnRules& Rules() { return m_rules; }
    const CGrmnRules& Rules() const { return m_rules; }

    // Reads bitmaps into the list and shows the report; as dropping or Select do.
    bool AddFiles(const QStringList& paths);
    // Puts the slot list back to ListMax() empty lines with the cursor on the first.
    void InitSlotList();
    // The text of the message box.
    QString MessageText() const;

    void setVisible(bool visible) override;
    void reject() override;

protected:
    // Start-up of the frame; false when it ended early (no current branch, no program folder).
    virtual bool OnInitDialog();
    virtual void Convert();
    virtual void ChangeFile();
    virtual void Reverse();
    virtual void ShowGuide();
    virtual void SelectFiles();

    void SetMessage(const std::string& text);
    void RefreshSlots();
    void ShowPreview();
    void ReleasePreview();
    // Ends the screen as OK after "Normal end.", with what was written and where.
    void EndNormally(const QString& written);
    // The FILE list and the buttons, for the derived screens.
    QComboBox* ComboFile() const { return m_comboFile; }
    QPushButton* ButtonReverse() const { return m_buttonReverse; }
    QPushButton* ButtonUp() const { return m_buttonUp; }
    QPushButton* ButtonDown() const { return m_buttonDown; }
    // The file dialog's folder and filter.
    QString KindFolder() const;

    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnBnClickedButtonSelect();
    void OnBnClickedButtonDelete();
    void OnBnClickedButtonUp();
    void OnBnClickedButtonDown();
    void OnBnClickedButtonEditor();
    // No image editor to start: says where one is chosen and offers the Option dialog.
    void AskForImageEditor();
    void OnBnClickedButtonReverse();
    void OnBnClickedButtonConvert();
    void OnBnClickedButtonExit();
    void OnLbnSelchangeListSlots(int row);
    void OnCbnSelchangeComboFile(int index);
    void RefreshLine(int slot);

    int m_mode;
    CGrmnRules m_rules;
    std::unique_ptr<CConvRunFolder> m_runFolder;
    bool m_initDone = false;
    int m_fileChoice = 0;

    QListWidget* m_listSlots = nullptr;
    QPushButton* m_buttonSelect = nullptr;
    QPushButton* m_buttonDelete = nullptr;
    QPushButton* m_buttonUp = nullptr;
    QPushButton* m_buttonDown = nullptr;
    QPushButton* m_buttonEditor = nullptr;
    CGrmnView* m_view = nullptr;
    QPlainTextEdit* m_editMessage = nullptr;
    QPushButton* m_buttonReverse = nullptr;
    QPushButton* m_buttonConvert = nullptr;
    QPushButton* m_buttonExit = nullptr;
    QComboBox* m_comboFile = nullptr;
};
