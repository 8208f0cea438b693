#include "DesktopChecks.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <set>

namespace {

QString Describe(const QObject* object)
{
    QString name = object->objectName();
    return QString::fromLatin1(object->metaObject()->className()) + (name.isEmpty() ? QString() : " \"" + name + "\"");
}

void CheckMenu(const QString& where, const QList<QAction*>& actions, QStringList& faults)
{
    std::set<int> used;
    for (const QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (mnemonic.isEmpty()) {
            faults << where + ": \"" + action->text() + "\" has no mnemonic";
        } else if (!used.insert(mnemonic[0].toCombined()).second) {
            faults << where + ": \"" + action->text() + "\" repeats the mnemonic " + mnemonic.toString();
        }
        if (action->menu())
            CheckMenu(where + " > " + action->text(), action->menu()->actions(), faults);
    }
}

// The roles a person acts on; the window itself, labels, frames and groups only hold them.
bool IsInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::HotkeyField:
        return true;
    default:
        return false;
    }
}

void WalkAccessible(QAccessibleInterface* node, QStringList& faults, int depth)
{
    if (!node || !node->isValid() || depth > 64)
        return;
    const QAccessible::State state = node->state();
    if (state.invisible)
        return;
    const QAccessible::Role role = node->role();
    if (IsInteractive(role) && node->text(QAccessible::Name).trimmed().isEmpty()) {
        const QObject* object = node->object();
        faults << (object ? Describe(object) : QStringLiteral("an element")) + " (role " + QString::number(role) +
                      ") has no accessible name";
    }
    // The items of a list, table or box are named by their own text.
    if (role == QAccessible::List || role == QAccessible::Table || role == QAccessible::Tree ||
        role == QAccessible::ComboBox || role == QAccessible::MenuBar || role == QAccessible::PopupMenu)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        WalkAccessible(node->child(i), faults, depth + 1);
}

// Tab goes only to these: what a person types into or presses.
bool TakesTab(const QWidget* widget)
{
    return widget->isVisible() && widget->isEnabled() && (widget->focusPolicy() & Qt::TabFocus) &&
           !widget->focusProxy() &&
           (qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
            qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
            qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QAbstractSlider*>(widget) ||
            qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
            qobject_cast<const QTabBar*>(widget));
}

// True when Tab going from a to b goes against the reading order: back up in the same column
// (or up and to the left), or back to the left on the same row. Up and to the right is the next
// column of a form laid out in columns.
bool ReadBefore(const QRect& b, const QRect& a)
{
    if (b.bottom() < a.top())
        return b.left() <= a.right();
    const bool sameRow = b.top() <= a.bottom() && a.top() <= b.bottom();
    return sameRow && b.right() < a.left();
}

QRect OnWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

} // namespace

QStringList JexMnemonicFaults(const QWidget* window)
{
    QStringList faults;
    for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
        CheckMenu(Describe(bar), bar->actions(), faults);
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        // Menus of a menu bar were checked with it.
        bool inBar = false;
        for (const QMenuBar* bar : window->findChildren<QMenuBar*>())
            inBar = inBar || bar->actions().contains(menu->menuAction());
        if (!inBar && menu->parentWidget() && !qobject_cast<QMenu*>(menu->parentWidget()))
            CheckMenu(Describe(menu), menu->actions(), faults);
    }
    return faults;
}

QStringList JexUnnamedControls(QWidget* window)
{
    QStringList faults;
    WalkAccessible(QAccessible::queryAccessibleInterface(window), faults, 0);
    return faults;
}

QStringList JexTabOrderFaults(const QWidget* window)
{
    QStringList faults;
    QList<const QWidget*> chain;
    const QWidget* at = window;
    for (int guard = 0; guard < 10000; ++guard) {
        at = at->nextInFocusChain();
        if (!at || at == window)
            break;
        if (at->window() == window && TakesTab(at))
            chain << at;
    }
    // Controls of one container are compared with the one Tab reached before them there; the
    // last one of a container may lead back to its first.
    QHash<const QWidget*, const QWidget*> lastOf;
    for (const QWidget* widget : chain) {
        const QWidget* parent = widget->parentWidget();
        const QWidget* before = lastOf.value(parent, nullptr);
        if (before && ReadBefore(OnWindow(widget, window), OnWindow(before, window)))
            faults << Describe(widget) + " is reached by Tab after " + Describe(before) + ", which comes after it";
        lastOf.insert(parent, widget);
    }
    return faults;
}
