#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace host {

// The simple controls the windows hold beside their picture areas. They are Qt's own widgets,
// set up the way the screens use them.

// A label with a transparent background, so the window's image shows around its text.
class Label : public QLabel {
    Q_OBJECT

public:
    explicit Label(QWidget* parent, const QString& caption = QString());
    void SetLabelFont(const QString& name, double points, bool bold = false, bool italic = false);
    void SetForeColor(QRgb color);
};

// A one-line text box; Change fires on every edit, typed or set.
class TextBox : public QLineEdit {
    Q_OBJECT

public:
    explicit TextBox(QWidget* parent, int maxLength = 32767);

signals:
    void Change();
};

// A push button; "&" in the caption marks its accelerator key. Enter clicks the button that
// has the focus, and otherwise the window's default button.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    CommandButton(QWidget* parent, const QString& caption, bool isDefault = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// A drop-down list the user picks from but cannot type into.
class DropDownList : public QComboBox {
    Q_OBJECT

public:
    explicit DropDownList(QWidget* parent);
};

// A straight line between two points of its window.
class LineControl : public QWidget {
    Q_OBJECT

public:
    explicit LineControl(QWidget* parent, QRgb color = qRgb(0, 0, 0));
    void SetPoints(QPoint from, QPoint to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint mFrom;
    QPoint mTo;
    QRgb mColor;
};

// A small filled rectangle or circle, moved around with move().
class ShapeControl : public QWidget {
    Q_OBJECT

public:
    enum Kind { Rectangle, Circle };
    ShapeControl(QWidget* parent, Kind kind, QRgb fill);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind mKind;
    QRgb mFill;
};

} // namespace host
