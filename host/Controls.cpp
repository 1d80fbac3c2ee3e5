#include "host/Controls.h"

#include "host/Units.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPainter>

namespace host {

Label::Label(QWidget* parent, const QString& caption) : QLabel(caption, parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void Label::SetLabelFont(const QString& name, double points, bool bold, bool italic) {
    setFont(MakeFont(name, points, bold, italic));
}

void Label::SetForeColor(QRgb color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, QColor(color));
    setPalette(colors);
}

TextBox::TextBox(QWidget* parent, int maxLength) : QLineEdit(parent) {
    setMaxLength(maxLength);
    connect(this, &QLineEdit::textChanged, this, &TextBox::Change);
}

CommandButton::CommandButton(QWidget* parent, const QString& caption, bool isDefault)
    : QPushButton(caption, parent) {
    // Only a dialog gives its default button the Enter key; on the program's own windows the
    // default button listens for an Enter that no control took on its way up to the window.
    setAutoDefault(true);
    setDefault(isDefault);
    // The window is looked up once, here, so the parent must already sit in its final window.
    QWidget* window = this->window();
    if (isDefault && window != this && !qobject_cast<QDialog*>(window)) {
        window->installEventFilter(this);
    }
}

bool CommandButton::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == window()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && isEnabled() && isVisible()) {
            animateClick();
            return true;
        }
    }
    return false;
}

DropDownList::DropDownList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
}

LineControl::LineControl(QWidget* parent, QRgb color) : QWidget(parent), mColor(color) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void LineControl::SetPoints(QPoint from, QPoint to) {
    const QRect bounds = QRect(from, to).normalized().adjusted(0, 0, 1, 1);
    setGeometry(bounds);
    mFrom = from - bounds.topLeft();
    mTo = to - bounds.topLeft();
    update();
}

void LineControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QColor(mColor));
    painter.drawLine(mFrom, mTo);
}

ShapeControl::ShapeControl(QWidget* parent, Kind kind, QRgb fill)
    : QWidget(parent), mKind(kind), mFill(fill) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShapeControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, mKind == Circle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(mFill));
    if (mKind == Circle) {
        painter.drawEllipse(rect());
    } else {
        painter.drawRect(rect());
    }
}

} // namespace host
