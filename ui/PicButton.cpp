#include "ui/PicButton.h"

#include "host/PictureArea.h"
#include "ui/ApiDraw.h"
#include "ui/ButtonCaption.h"

using ui::RGB;

c_PicButton::c_PicButton(QObject* parent) : QObject(parent) {
    SetColors(Blue, false);
}

c_PicButton::~c_PicButton() = default;

void c_PicButton::Create(host::PictureArea& area, const QString& caption) {
    m_mouse.Bind(area, this, &c_PicButton::Area_MouseDown, &c_PicButton::Area_MouseMove,
                 &c_PicButton::Area_MouseUp);
    m_caption = caption;
    paint(Normal);
}

void c_PicButton::SetColors(int scheme, bool repaint) {
    // Per table: normal, hover, pressed. Pressed runs the gradient the other way and swaps the
    // edges, so the button looks pushed in.
    switch (scheme) {
    case Blue:
        m_gradientStart = {RGB(0, 0, 250), RGB(150, 0, 250), RGB(0, 0, 100)};
        m_gradientEnd = {RGB(0, 0, 100), RGB(50, 0, 100), RGB(0, 0, 250)};
        m_captionColor = {RGB(220, 220, 255), RGB(255, 255, 255), RGB(255, 0, 100)};
        m_shadowColor = {RGB(0, 0, 0), RGB(30, 30, 30), RGB(0, 0, 0)};
        m_lightEdge = {RGB(200, 200, 255), RGB(200, 200, 255), RGB(0, 0, 0)};
        m_darkEdge = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(200, 200, 255)};
        break;
    case Green:
        m_gradientStart = {RGB(0, 200, 50), RGB(150, 200, 50), RGB(0, 50, 20)};
        m_gradientEnd = {RGB(0, 50, 20), RGB(0, 50, 20), RGB(0, 200, 50)};
        m_captionColor = {RGB(220, 255, 220), RGB(255, 200, 200), RGB(255, 0, 0)};
        m_shadowColor = {RGB(0, 30, 10), RGB(0, 30, 10), RGB(0, 0, 0)};
        m_lightEdge = {RGB(200, 255, 200), RGB(200, 255, 200), RGB(0, 55, 0)};
        m_darkEdge = {RGB(0, 55, 0), RGB(0, 55, 0), RGB(200, 255, 200)};
        break;
    case Red:
        m_gradientStart = {RGB(200, 0, 0), RGB(200, 0, 100), RGB(100, 0, 0)};
        m_gradientEnd = {RGB(100, 0, 0), RGB(100, 0, 50), RGB(200, 0, 0)};
        m_captionColor = {RGB(255, 220, 220), RGB(255, 255, 255), RGB(0, 0, 0)};
        m_shadowColor = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(250, 220, 220)};
        m_lightEdge = {RGB(255, 220, 220), RGB(255, 220, 220), RGB(0, 0, 50)};
        m_darkEdge = {RGB(0, 0, 50), RGB(0, 0, 50), RGB(255, 220, 220)};
        break;
    default:
        break;
    }
    if (repaint) {
        paint(Normal);
    }
}

void c_PicButton::SetCaption(const QString& caption) {
    m_caption = caption;
    paint(Normal);
}

void c_PicButton::Click() {
    emit Clicked();
}

void c_PicButton::paint(int look) {
    m_look = look;
    if (!m_mouse.Area()) {
        return;
    }
    host::PictureArea& area = *m_mouse.Area();
    const std::size_t l = std::size_t(look);
    const int width = area.width();
    const int height = area.height();
    ApiDraw::BeginDraw(area.hDC(), ApiDraw::PenSolid, m_lightEdge[l], 4, m_gradientStart[l],
                       ApiDraw::Opaque);
    ApiDraw::MoveToPoint(2, height - 2);
    ApiDraw::LineToPoint(2, 1);
    ApiDraw::MoveToPoint(2, 2);
    ApiDraw::LineToPoint(width - 1, 2);
    ApiDraw::FillDiagonalGradient(3, 3, width - 3, height - 3, m_gradientStart[l],
                                  m_gradientEnd[l]);
    // The short diagonal strokes mitre the dark edges against the light ones.
    ApiDraw::SetDrawPen(ApiDraw::PenSolid, m_darkEdge[l], 4);
    ApiDraw::MoveToPoint(width + 4, -1);
    ApiDraw::LineToPoint(width - 2, 5);
    ApiDraw::LineToPoint(width - 2, height - 1);
    ApiDraw::MoveToPoint(width - 2, height - 2);
    ApiDraw::LineToPoint(5, height - 2);
    ApiDraw::LineToPoint(-1, height + 4);
    const QString shown = ui::FittedCaption(area, m_caption, width, 8); // clear of the bevel
    const float x = float(width) / 2 - float(area.TextWidth(shown)) / 2;
    const float y = float(height) / 2 - float(area.TextHeight(shown)) / 2 - 2;
    ApiDraw::SetDrawBkMode(ApiDraw::Transparent);
    ApiDraw::SetDrawTextColor(m_shadowColor[l]);
    ApiDraw::PrintText(shown, x + 2, y + 2);
    ApiDraw::SetDrawTextColor(m_captionColor[l]);
    ApiDraw::PrintText(shown, x, y);
    ApiDraw::EndDraw();
    area.showImage();
}

void c_PicButton::Area_MouseDown(int, int, double, double) {
    paint(Pressed);
}

void c_PicButton::Area_MouseMove(int, int, double x, double y) {
    if (!m_mouse.Area()) {
        return;
    }
    if (m_mouse.Follow(x, y)) {
        paint(Normal);
    } else if (m_look == Normal) {
        paint(Hover);
    }
}

void c_PicButton::Area_MouseUp(int, int, double x, double y) {
    if (!m_mouse.HearsRelease(x, y)) {
        return;
    }
    paint(Normal);
    emit Clicked();
}
