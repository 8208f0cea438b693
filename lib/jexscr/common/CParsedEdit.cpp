#include "CParsedEdit.h"

#include "CJexMsgBox.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLayout>
#include <QRect>
#include <QWheelEvent>

namespace {

// One notch of a standard wheel in angleDelta units.
constexpr int kWheelNotch = 120;

} // namespace

CParsedEdit::CParsedEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

CParsedEdit::~CParsedEdit() = default;

// Only the low 16 bits of style are kept as the parse classes. The disabled and visible bits
// decide the initial state, and a missing parent fails before anything is changed.
bool CParsedEdit::Create(std::uint32_t style, const QRect& rect, QWidget* parent, int controlId)
{
    if (!parent)
        return false;
    setParent(parent);
    setGeometry(rect);
    m_style = static_cast<std::uint16_t>(style & 0xFFFF);
    m_controlId = controlId;
    setEnabled((style & kStyleDisabled) == 0);
    setVisible((style & kStyleVisible) != 0);
    return true;
}

bool CParsedEdit::SubclassEdit(QLineEdit* field, std::uint16_t classes)
{
    // Refuses a null field, the field itself, or a field without a parent.
    if (!field || field == this || !field->parentWidget())
        return false;
    QWidget* parent = field->parentWidget();
    const bool visible = field->isVisibleTo(parent);
    setParent(parent);
    setObjectName(field->objectName());
    setGeometry(field->geometry());
    setSizePolicy(field->sizePolicy());
    setFont(field->font());
    setAlignment(field->alignment());
    setMaxLength(field->maxLength());
    setReadOnly(field->isReadOnly());
    setEchoMode(field->echoMode());
    setPlaceholderText(field->placeholderText());
    setToolTip(field->toolTip());
    setEnabled(field->isEnabled());
    setText(field->text());
    // replaceWidget hands back the layout item that held the field, and it is deleted here.
    if (QLayout* layout = parent->layout())
        delete layout->replaceWidget(field, this);
    // Keep the field's place in the tab order.
    QWidget::setTabOrder(field, this);
    field->hide();
    // The field is hidden at once but deleted later, so code already running on it is not left
    // with a dangling object.
    field->deleteLater();
    // Visibility is copied from the field relative to its parent, as read before the field was
    // hidden.
    setVisible(visible);
    m_style = classes;
    return true;
}

void CParsedEdit::OnVScroll(int scrollCode)
{
    // Up gives +1 and down gives -1. Any other code does nothing.
    int step = 0;
    if (scrollCode == SB_LINEUP)
        step = 1;
    else if (scrollCode == SB_LINEDOWN)
        step = -1;
    else
        return;
    setFocus();
    // The step works on the current text within m_minimum and m_maximum. When no value results,
    // the text is left alone and bad input is reported.
    const std::optional<int> next = ParsedEditStep(text().toStdString(), step, m_minimum, m_maximum);
    if (next)
        setText(QString::number(*next));
    else
        OnBadInput();
    // Selecting the result lets the next keystroke replace it.
    selectAll();
}

void CParsedEdit::OnBadInput()
{
    bool handled = false;
    // Receivers may set handled to stop the beep.
    emit badInput(&handled);
    if (!handled)
        CJexMsgBox::Beep();
}

bool CParsedEdit::OnChar(const QString& typed)
{
    // Tracks whether a point is already present, both in the text and earlier in this input, for
    // each character's check.
    bool hasPoint = text().contains(u'.');
    for (const char32_t c : typed.toUcs4()) {
        if (!ParsedEditAccepts(m_style, c, m_decimalPoint, hasPoint)) {
            OnBadInput();
            return false;
        }
        hasPoint = hasPoint || c == U'.';
    }
    return true;
}

void CParsedEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) {
        OnVScroll(event->key() == Qt::Key_Up ? SB_LINEUP : SB_LINEDOWN);
        event->accept();
        return;
    }
    // Refused text is consumed, so nothing is inserted. Keys without text, such as arrows and
    // deletion, go on to the base class.
    if (!event->text().isEmpty() && !OnChar(event->text())) {
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CParsedEdit::wheelEvent(QWheelEvent* event)
{
    // Fine-grained wheels send parts of a notch; a step is taken per whole notch.
    m_wheelRemainder += event->angleDelta().y();
    // Fine wheels accumulate: two events of 60 make one step up, and what is left over waits for
    // the next event.
    while (m_wheelRemainder >= kWheelNotch) {
        m_wheelRemainder -= kWheelNotch;
        OnVScroll(SB_LINEUP);
    }
    while (m_wheelRemainder <= -kWheelNotch) {
        m_wheelRemainder += kWheelNotch;
        OnVScroll(SB_LINEDOWN);
    }
    event->accept();
}

void CParsedEdit::inputMethodEvent(QInputMethodEvent* event)
{
    // Text from an input method arrives here rather than as key presses.
    if (event->commitString().isEmpty() || OnChar(event->commitString())) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // A refused commit is dropped, but the pre-edit text and attributes are still forwarded so
    // that the input method's display stays current.
    QInputMethodEvent withoutCommit(event->preeditString(), event->attributes());
    QLineEdit::inputMethodEvent(&withoutCommit);
}
