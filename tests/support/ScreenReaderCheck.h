#pragma once

#include "host/PictureArea.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// What a screen reader hears of a window and every part of it shown: a button or a choice says
// it is one and gives its name, and no picture area and no window is an unnamed stand-in
// (Qt's client role, which AT-SPI shows as a "filler"); every picture area has a name.
inline QStringList screenReaderFaults(QWidget* window) {
    QStringList faults;
    QList<QWidget*> widgets{window};
    widgets += window->findChildren<QWidget*>();
    for (QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisible()) {
            continue;
        }
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(widget);
        const QString where = QStringLiteral("%1 in %2 at %3,%4 %5x%6")
                                  .arg(QString::fromLatin1(widget->metaObject()->className()),
                                       QString::fromLatin1(window->metaObject()->className()))
                                  .arg(widget->x())
                                  .arg(widget->y())
                                  .arg(widget->width())
                                  .arg(widget->height());
        if (!seen) {
            faults << where + QStringLiteral(": not seen at all");
            continue;
        }
        const QString name = seen->text(QAccessible::Name).trimmed();
        const QAccessible::Role role = seen->role();
        const auto* area = qobject_cast<const host::PictureArea*>(widget);
        const bool pressable = qobject_cast<QAbstractButton*>(widget) || (area && area->IsButton());
        if (pressable && role != QAccessible::Button && role != QAccessible::CheckBox &&
            role != QAccessible::RadioButton) {
            faults << where + QStringLiteral(": a button without the button role");
        }
        if (qobject_cast<QComboBox*>(widget) && role != QAccessible::ComboBox) {
            faults << where + QStringLiteral(": a choice without the combo box role");
        }
        if ((pressable || qobject_cast<QComboBox*>(widget)) && name.isEmpty()) {
            faults << where + QStringLiteral(": a button or choice without a name");
        }
        if ((area || widget->isWindow()) && role == QAccessible::Client) {
            faults << where + QStringLiteral(": a filler (\"%1\")").arg(name);
        }
        if (area && name.isEmpty()) {
            faults << where + QStringLiteral(": a picture area without a name");
        }
    }
    return faults;
}

// Looks at every window shown on each turn of the event loop while a screen test plays, and
// keeps each fault once.
class ScreenReaderWatch : public QObject {
public:
    ScreenReaderWatch() {
        mTimer.setInterval(1);
        connect(&mTimer, &QTimer::timeout, this, &ScreenReaderWatch::Look);
        mTimer.start();
    }

    QStringList faults;
    // The window classes looked at, so that a test knows its screens were seen.
    QStringList windows;

    void Look() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (!window->isVisible()) {
                continue;
            }
            const QString kind = QString::fromLatin1(window->metaObject()->className());
            if (!windows.contains(kind)) {
                windows << kind;
            }
            for (const QString& fault : screenReaderFaults(window)) {
                if (!faults.contains(fault)) {
                    faults << fault;
                }
            }
        }
    }

private:
    QTimer mTimer;
};
