#pragma once
// The graphic logo editor's windows: the picture at its own size in a scrolling view with the
// frame of the logo size drawn inverted over it (the left button moves the frame's corner to the
// pointer, dragging moves it), the "Comment" dialog, and the main window with the logo menu.

#include "CBmpDoc.h"

#include <QDialog>
#include <QImage>
#include <QMainWindow>
#include <QScrollArea>

#include <functional>
#include <memory>

class QPlainTextEdit;

// The picture with its frame; its size is the picture's.
class CBmpCanvas : public QWidget {
    Q_OBJECT
public:
    explicit CBmpCanvas(CBmpDoc& doc, QWidget* parent = nullptr);
    // After the document's picture changed.
    void Reload();
    QSize sizeHint() const override;
    // The frame as it lies in the canvas.
    QRect FrameRect() const;

signals:
    void FrameMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void MoveTo(const QPoint& corner);

    CBmpDoc& m_doc;
    QImage m_image;
    bool m_dragging = false;
};

class CBmpView : public QScrollArea {
    Q_OBJECT
public:
    explicit CBmpView(CBmpDoc& doc, QWidget* parent = nullptr);
    CBmpCanvas* Canvas() const { return m_canvas; }

private:
    CBmpCanvas* m_canvas;
};

// "Comment" + a full-width space + "Edit": the comment both file forms carry.
class CBmpCommentDlg : public QDialog {
    Q_OBJECT
public:
    CBmpCommentDlg(const std::string& comment, QWidget* parent = nullptr);
    std::string Comment() const;
    QPlainTextEdit* Edit() const { return m_edit; }

private:
    void OnEnChangeEditComment();

    QPlainTextEdit* m_edit = nullptr;
};

class CBmpFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CBmpFrame(std::unique_ptr<CBmpDoc> doc, QWidget* parent = nullptr);
    ~CBmpFrame() override;

    CBmpView* View() const { return m_view; }
    CBmpDoc& Document() const { return *m_doc; }
    QAction* Action(const char* name) const;
    void ShowPlaced();

    // Where the file dialogs of Open and Save As get their answers; tests replace them. An
    // empty answer is a cancel.
    using PathAsker = std::function<std::string(QWidget*, bool save, const std::string& current)>;
    void SetPathAsker(PathAsker asker) { m_askPath = std::move(asker); }

    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileComment();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool AskToSave();
    bool Report(CBmpDoc::Result result);
    void SetDocument(std::unique_ptr<CBmpDoc> doc);
    void UpdateCommands();

    std::unique_ptr<CBmpDoc> m_doc;
    CBmpView* m_view = nullptr;
    PathAsker m_askPath;
    bool m_placementStored = false;
    QWidget* m_fileNamePane = nullptr;
};
