#pragma once

#include "ScriptedInteraction.h"

#include "app/Menu.h"
#include "app/MenuWindow.h"

#include <QList>
#include <QTimer>
#include <QtTest>

#include <functional>

// Plays the person at the main menu: once the window is up, runs one step per turn of the
// event loop. While a step is still busy (the slide lets events run), a second timer (Qt
// never fires a timer inside its own slot) moves the scripted clock on, so that the slide
// ends at its next frame rather than after 200 ms.
class MenuDriver {
public:
    using Step = std::function<void(f_Menu&)>;

    MenuDriver(c_Menu& menu, ScriptedInteraction& clock, QList<Step> steps)
        : m_menu(menu), mClock(clock), m_steps(std::move(steps)) {
        mTimer.setInterval(1);
        QObject::connect(&mTimer, &QTimer::timeout, [this] { tick(); });
        mTimer.start();
        m_busyTimer.setInterval(1);
        QObject::connect(&m_busyTimer, &QTimer::timeout, [this] {
            if (whileBusy) {
                whileBusy(m_menu.Frm());
            }
            mClock.advance(1000);
        });
    }

    // Called on every turn while a step is busy, before the clock is moved on.
    Step whileBusy;
    // True when the steps ran out with the menu still up (the driver then closed it).
    bool leftOpen = false;

private:
    void tick() {
        f_Menu& frm = m_menu.Frm();
        if (!frm.isVisible()) {
            return;
        }
        if (m_steps.isEmpty()) {
            leftOpen = true;
            emit frm.CloseRequested();
            return;
        }
        m_busyTimer.start();
        m_steps.takeFirst()(frm);
        m_busyTimer.stop();
    }

    c_Menu& m_menu;
    ScriptedInteraction& mClock;
    QList<Step> m_steps;
    QTimer mTimer;
    QTimer m_busyTimer;
};

// A left click in the middle of a picture area, where every button of the menu is opaque.
inline void clickArea(host::PictureArea* area) {
    const QPoint middle = area->rect().center();
    QTest::mouseMove(area, middle);
    QTest::mouseClick(area, Qt::LeftButton, {}, middle);
}
