#include "ui/SurfButton.h"

#include "host/PictureArea.h"
#include "host/Rounding.h"
#include "host/Units.h"
#include "ui/ApiDraw.h"
#include "ui/ButtonCaption.h"

c_SurfButton::c_SurfButton(QObject* parent) : QObject(parent) {}

c_SurfButton::~c_SurfButton() = default;

void c_SurfButton::Create(host::PictureArea& area, const QString& fileName,
                          const QString& caption) {
    takeArea(area, caption);
    const QImage bitmap = c_Surface::LoadBitmap(fileName);
    const int width = bitmap.width();
    const int height = bitmap.height();
    area.setAutoSize(true);
    area.setPicture(bitmap);
    // A set of its own, even if an earlier one is shared with clones.
    m_surf = std::make_shared<c_Surface>();
    m_surf->CreateSurface(area.hDC(), width, height, fileName);
    m_surf->CreateSurface(area.hDC(), width, height, QString());
    ApiDraw::BitBlt(m_surf->HDC(1), 0, 0, width, height, area.hDC(), 0, 0, ApiDraw::SRCCOPY);
    m_surf->CreateMask(1, ui::Black, ui::Black, ui::White);
    area.resize(width, height / 3);
}

void c_SurfButton::Clone(host::PictureArea& area, c_SurfButton& source, const QString& caption) {
    takeArea(area, caption);
    area.resize(host::RoundToInt(source.Width() / host::TwipsPerPixelX),
                host::RoundToInt(source.Height() / host::TwipsPerPixelY));
    source.Surf();
    m_surf = source.m_surf;
}

void c_SurfButton::takeArea(host::PictureArea& area, const QString& caption) {
    m_mouse.Bind(area, this, &c_SurfButton::Area_MouseDown, &c_SurfButton::Area_MouseMove,
                 &c_SurfButton::Area_MouseUp);
    m_caption = caption;
    m_look = Normal;
}

void c_SurfButton::SetCaption(const QString& caption) {
    m_caption = caption;
    paint(Normal);
}

double c_SurfButton::Width() const {
    const host::PictureArea* area = m_mouse.Area();
    return area ? double(area->width()) * host::TwipsPerPixelX : 0.0;
}

double c_SurfButton::Height() const {
    const host::PictureArea* area = m_mouse.Area();
    return area ? double(area->height()) * host::TwipsPerPixelY : 0.0;
}

void c_SurfButton::Refresh(int look) {
    if (m_frozen) {
        return;
    }
    const int shown = look == Repaint ? m_look : look;
    m_look = Repaint;
    paint(shown);
}

bool c_SurfButton::IsTouching(double x, double y) const {
    if (!m_surf || m_surf->Count() < 2) {
        return false;
    }
    if (x > m_surf->Width(1) || y > m_surf->Height(1)) {
        return false;
    }
    // Outside the mask (negative, or on its right or bottom edge) the pixel is no colour.
    return ApiDraw::GetPixel(m_surf->HDC(1), host::RoundToInt(x), host::RoundToInt(y)) == ui::Black;
}

void c_SurfButton::Click() {
    emit Clicked();
}

c_Surface& c_SurfButton::Surf() {
    if (!m_surf) {
        m_surf = std::make_shared<c_Surface>();
    }
    return *m_surf;
}

void c_SurfButton::paint(int look) {
    if (m_frozen || look == m_look || !m_mouse.Area()) {
        return;
    }
    m_look = look;
    host::PictureArea& area = *m_mouse.Area();
    const int width = area.width();
    const int height = area.height();
    // The window's picture behind the area, then the look, masked.
    if (auto* window = dynamic_cast<host::Canvas*>(area.parentWidget())) {
        ApiDraw::BitBlt(area.hDC(), 0, 0, width, height, window->hDC(), area.x(), area.y(),
                        ApiDraw::SRCCOPY);
    }
    if (m_surf && m_surf->Count() >= 2) {
        ApiDraw::DrawMasked(area.hDC(), 0, 0, width, height, m_surf->HDC(0), 0, look * height,
                            m_surf->HDC(1), 0, look * height);
    }
    if (!m_caption.isEmpty()) {
        ApiDraw::BeginDraw(area.hDC(), ApiDraw::PenSolid, ui::White, 4, ui::Black, ApiDraw::Opaque);
        // The button pictures round off their ends: half the height is kept clear at each.
        const QString shown = ui::FittedCaption(area, m_caption, width, height / 2);
        const float x = float(width) / 2 - float(area.TextWidth(shown)) / 2;
        const float y = float(height) / 2 - float(area.TextHeight(shown)) / 2 - 2;
        ApiDraw::SetDrawBkMode(ApiDraw::Transparent);
        ApiDraw::SetDrawTextColor(ui::Black);
        ApiDraw::PrintText(shown, x + 2, y + 2);
        ApiDraw::SetDrawTextColor(ui::White);
        ApiDraw::PrintText(shown, x, y);
        ApiDraw::EndDraw();
    }
    area.showImage();
}

void c_SurfButton::Area_MouseDown(int, int, double x, double y) {
    if (m_frozen) {
        return;
    }
    if (IsTouching(x, y)) {
        paint(Pressed);
    }
}

void c_SurfButton::Area_MouseMove(int, int, double x, double y) {
    if (!m_mouse.Area()) {
        return;
    }
    if (m_mouse.Follow(x, y)) {
        // A pressed look stays on screen while the pointer is elsewhere.
        if (m_look != Pressed && m_look != Normal) {
            paint(Normal);
        }
        return;
    }
    if (IsTouching(x, y)) {
        if (m_look == Normal && !m_frozen) {
            paint(Hover);
        }
    } else if (m_look != Normal) {
        paint(Normal);
    }
}

void c_SurfButton::Area_MouseUp(int, int, double x, double y) {
    if (m_frozen || !m_mouse.Area()) {
        return;
    }
    if (!m_mouse.HearsRelease(x, y)) {
        return;
    }
    paint(Normal);
    if (IsTouching(x, y)) {
        emit Clicked();
    }
}
