#include "ui/LitButtonStyle.h"

#include "ui/LitFace.h"

#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QWidget>

namespace ui {

LitButtonStyle::LitButtonStyle(const QColor& base) : mBase(base) {}

void LitButtonStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element != CE_PushButton || button == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    int look = 0;
    if (button->state & (State_Sunken | State_On)) {
        look = 2;
    } else if (button->state & (State_MouseOver | State_HasFocus)) {
        look = 1;
    }
    const QRectF box(button->rect);
    const int mnemonic = styleHint(SH_UnderlineShortcut, option, widget) ? Qt::TextShowMnemonic
                                                                         : Qt::TextHideMnemonic;
    painter->save();
    PaintLitFace(*painter, box, mBase, look);
    PaintLitCaption(*painter, box, mBase, look, button->text,
                    widget != nullptr ? widget->font() : painter->font(), mnemonic);
    painter->restore();
}

void DrawButtonsLit(QWidget& window, const QColor& base) {
    auto* style = new LitButtonStyle(base);
    style->setParent(&window);
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        button->setStyle(style);
        button->setAttribute(Qt::WA_Hover);
    }
}

} // namespace ui
