#include "games/OutlinedText.h"

#include "ui/ApiDraw.h"

namespace games {

void DrawOutlinedText(const QString& text, ui::Color color, double left, double top) {
    ApiDraw::DrawShadowText(text, ui::kBlack, ui::kBlack, left, top, 3);
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx) {
            if ((dx != 0 || dy != 0) && dx * dx + dy * dy <= 5) {
                ApiDraw::PrintText(text, left + dx, top + dy);
            }
        }
    }
    ApiDraw::SetDrawTextColor(color);
    ApiDraw::PrintText(text, left, top);
}

} // namespace games
