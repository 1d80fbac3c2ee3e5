#pragma once

#include "host/PictureArea.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace ui {

// The pointer, at (x, y) in the area's pixels, is away from the area: outside its rectangle,
// or over another window that covers it.
inline bool IsPointerAway(const host::PictureArea& area, double x, double y) {
    return x < 0 || y < 0 || x > area.width() || y > area.height() || !area.IsTopmostAt(x, y);
}

// How a widget of the kit hears the pointer on its picture area: the press, move and release
// (and, where wanted, more of the area's signals) go to named members of the receiver, binding
// another area lets go of the first, and a move keeps the pointer captured while it is over
// the area, so that the widget hears it leave.
class MouseBinding {
public:
    MouseBinding() = default;
    MouseBinding(const MouseBinding&) = delete;
    MouseBinding& operator=(const MouseBinding&) = delete;
    ~MouseBinding() { Unbind(); }

    template <typename Receiver>
    void Bind(host::PictureArea& area, Receiver* receiver,
              void (Receiver::*down)(int, int, double, double),
              void (Receiver::*move)(int, int, double, double),
              void (Receiver::*up)(int, int, double, double)) {
        Unbind();
        mArea = &area;
        mIdentity = &area;
        mConnections = {
            QObject::connect(&area, &host::PictureArea::MouseDown, receiver, down),
            QObject::connect(&area, &host::PictureArea::MouseMove, receiver, move),
            QObject::connect(&area, &host::PictureArea::MouseUp, receiver, up),
        };
    }

    // Another signal of the bound area, dropped with the rest.
    template <typename Signal, typename Receiver, typename Slot>
    void Also(Signal signal, Receiver* receiver, Slot slot) {
        if (mArea) {
            mConnections << QObject::connect(mArea.data(), signal, receiver, slot);
        }
    }

    void Unbind() {
        for (const QMetaObject::Connection& connection : mConnections) {
            QObject::disconnect(connection);
        }
        mConnections.clear();
        mArea = nullptr;
        mIdentity = nullptr;
    }

    host::PictureArea* Area() const { return mArea.data(); }
    // Whether an event filter's object is the bound area; compared, never used, since a
    // filter also sees the events a widget sends while it is being destroyed.
    bool IsArea(const QObject* object) const { return object != nullptr && object == mIdentity; }

    // On a move: the area takes the capture, and gives it back once the pointer is away.
    // True when the pointer is away.
    bool Follow(double x, double y) {
        if (!mArea) {
            return true;
        }
        if (!mArea->HasCapture()) {
            mArea->SetCapture();
        }
        const bool away = IsPointerAway(*mArea, x, y);
        if (away) {
            mArea->ReleaseCapture();
        }
        return away;
    }

    // Qt hands a release to the widget that got the press, wherever the pointer is; a widget
    // of the kit hears it only while the pointer is over it or it still holds the capture.
    bool HearsRelease(double x, double y) const {
        return mArea && (mArea->HasCapture() || !IsPointerAway(*mArea, x, y));
    }

private:
    QPointer<host::PictureArea> mArea;
    const QObject* mIdentity = nullptr;
    QList<QMetaObject::Connection> mConnections;
};

} // namespace ui
