#pragma once
// The classic editor's form: the image type and object type combos with the kind of the selected
// object above, the canvas at the ECR's own pixel scale from (5, 26), and the side list beside it.
// It turns the mouse, the drops from the side list and the commands into calls of the session and
// shows their messages and questions.

#include "CTablemapDoc.h"

#include <QWidget>

#include <functional>

class MyCug;
class QComboBox;
class QLineEdit;

class CTablemapView : public QWidget {
    Q_OBJECT
public:
    explicit CTablemapView(Tablemap::CTablemapDoc& session, QWidget* parent = nullptr);

    Tablemap::CTablemapDoc& Session() { return m_session; }
    MyCug* SideList() const { return m_sideList; }
    int ImageType() const;

    // The view's first update: table file, combos, placing off, switches on, background 0.
    void OnInitialUpdate();
    // Shows the editor's state again (the selected object's kind, the canvas).
    void Refresh();

    // What asks the operator for a file (save: a file to write); empty for Cancel.
    using FileChooser = std::function<QString(bool save)>;
    void SetFileChooser(FileChooser chooser) { m_chooseFile = std::move(chooser); }
    // What shows the properties of an object; true when they were stored.
    using PropertiesRunner = std::function<bool(int index)>;
    void SetPropertiesRunner(PropertiesRunner runner) { m_runProperties = std::move(runner); }

    // Commands.
    void OnFileNew();
    void OnFileOpen();
    void OnFileSave();
    void OnEditDelete();
    void OnClearScreen();
    void OnBackground();
    void OnDrawSwitch(int which, bool on);
    void OnConvert();
    void OnPlaceRect();
    void OnPlaceRound();
    void OnSystemFunctions();
    void OnExistingFunctions();
    void OnPlaceBitmaps();
    void OnSelectBackground();
    void OnNextObject();
    void OnSelectionMode();
    void OnDisplayEcrImage();
    void OnEditCut();
    void OnEditCopy();
    void OnEditPaste();
    // The context menu's commands at a point of the view.
    void OnContextCut(QPoint at);
    void OnContextCopy(QPoint at);
    void OnContextPaste(QPoint at);
    // A row of the side list dropped at a point of the view.
    void DropEntry(int listKind, int entry, QPoint at);

signals:
    // The display switches changed (the toolbar follows).
    void SwitchesChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void OnCbnSelchangeComboImage(int index);
    void OnCbnSelchangeComboObject(int index);
    void ShowEditResult(Tablemap::EditResult result);
    // True when the operator wants to go on after the question about saving (Yes saves first).
    void AskSaveWhenClicked();
    int HandleAt(QPoint p) const;
    QRect SelectedRect() const;
    QString ChooseFile(bool save);

    Tablemap::CTablemapDoc& m_session;
    QComboBox* m_comboImage = nullptr;
    QComboBox* m_comboObject = nullptr;
    QLineEdit* m_editKind = nullptr;
    MyCug* m_sideList = nullptr;
    FileChooser m_chooseFile;
    PropertiesRunner m_runProperties;

    enum class Drag { None, Rubber, Move, Resize };
    Drag m_drag = Drag::None;
    QPoint m_dragStart;
    QPoint m_dragNow;
    QPoint m_grabOffset;
    int m_handle = -1;
};
