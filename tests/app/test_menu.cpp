#include "MenuDriver.h"
#include "ScriptedInteraction.h"

#include "app/Menu.h"
#include "app/MenuKeys.h"
#include "app/MenuWindow.h"
#include "host/LoadingNotice.h"
#include "host/ProgramFolder.h"
#include "media/SharedObjects.h"
#include "ui/Colors.h"
#include "ui/Surface.h"
#include "ScreenReaderCheck.h"

#include <QAccessible>
#include <QDir>
#include <QStandardPaths>
#include <QtTest>

namespace {

using Step = MenuDriver::Step;

// The steps a person takes, by name, so that a table row reads like what they did.
Step step(const QString& name) {
    if (name == QLatin1String("single")) {
        return [](f_Menu& frm) { clickArea(frm.pSingle); };
    }
    if (name == QLatin1String("multi")) {
        return [](f_Menu& frm) { clickArea(frm.pMulti); };
    }
    if (name == QLatin1String("editor")) {
        return [](f_Menu& frm) { clickArea(frm.pEditor); };
    }
    if (name == QLatin1String("close")) {
        return [](f_Menu& frm) { clickArea(frm.pX); };
    }
    if (name == QLatin1String("minimise")) {
        return [](f_Menu& frm) {
            clickArea(frm.pMin);
            QVERIFY(frm.isMinimized());
            QVERIFY(frm.isVisible()); // minimising changes nothing else
        };
    }
    if (name == QLatin1String("alt-f4")) {
        return [](f_Menu& frm) { emit frm.CloseRequested(); };
    }
    if (name == QLatin1String("normal")) {
        return [](f_Menu& frm) { clickArea(frm.PChoice1); };
    }
    if (name == QLatin1String("betting")) {
        return [](f_Menu& frm) { clickArea(frm.pChoice2); };
    }
    if (name == QLatin1String("back")) {
        return [](f_Menu& frm) { clickArea(frm.pChoice3); };
    }
    if (name.startsWith(QLatin1String("pick"))) { // "pick5": the count picked from the list
        const QString count = name.mid(4);
        return
            [count](f_Menu& frm) { frm.cPlayers->setCurrentIndex(frm.cPlayers->findText(count)); };
    }
    if (name.startsWith(QLatin1String("type"))) { // "type7": keys pressed on the count box
        const QString keys = name.mid(4);
        return [keys](f_Menu& frm) {
            frm.cPlayers->setFocus();
            QTest::keyClicks(frm.cPlayers, keys);
            QTest::keyClick(frm.cPlayers, Qt::Key_Down);
            QTest::keyClick(frm.cPlayers, Qt::Key_End);
        };
    }
    if (name.startsWith(QLatin1String("key"))) { // "keyDown", "key5": a key pressed on the menu
        const QString keyName = name.mid(3);
        const int key = QKeySequence::fromString(keyName)[0].key();
        return [key](f_Menu& frm) { QTest::keyClick(&frm, Qt::Key(key)); };
    }
    qFatal("no step %s", qPrintable(name));
}

// Builds every step before the menu opens, in the order written. Repeated spaces add nothing, and
// an empty script gives no steps, in which case the driver closes the window itself and sets
// leftOpen.
QList<Step> steps(const QString& script) {
    QList<Step> result;
    for (const QString& name : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        result << step(name);
    }
    return result;
}

// The folder comes from the environment, or is the temporary folder when the variable is unset or
// empty. The result of mkpath is not looked at here: if the folder cannot be made, the save at the
// caller fails and its QVERIFY reports it.
QString shotPath(const QString& name) {
    QString folder = qEnvironmentVariable("QUIZOTUNE_SHOT_DIR");
    if (folder.isEmpty()) {
        folder = QDir::tempPath();
    }
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// Cuts out full-width rows from top up to, but not including, bottom: 300 and 370 give the 70 rows
// 300 to 369.
QImage band(const QImage& image, int top, int bottom) {
    return image.copy(0, top, image.width(), bottom - top);
}

} // namespace

class MenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void chooseAnswersModeAndPlayers_data();
    void chooseAnswersModeAndPlayers();
    void loadingNoticeShowsWhileTheMenuIsBuilt();
    void screenShowsButtonsWhereTheyBelongAndCreditsCentred();
    void chosenButtonSlidesUpAndBackRestoresTheBackgroundBelowTheCredits();
    void countBoxShowsOnlyForSeveralPlayersAndStartsAtTwoInEveryMenu();
    void modeButtonsReactAgainAfterBack();
    void closingDuringTheSlideAnswersExit();
    void focusedButtonShowsLitAndButtonsHaveNames();
    void everyMenuStateIsToldToScreenReaders();
    void menuKeysMoveFocusPressAndPickTheCount_data();
    void menuKeysMoveFocusPressAndPickTheCount();
    void playerCountTakesTheNumberTheTextStartsWith_data();
    void playerCountTakesTheNumberTheTextStartsWith();
};

void MenuTest::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Must come before ProgramFile is used, since the picture is looked for in this folder.
    host::SetProgramFolder(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR));
    QVERIFY2(QFile::exists(host::ProgramFile(QStringLiteral("Images\\Back.bmp"))),
             "the build makes the program's pictures first");
    // A pointer resting on a button could give it the hover look before a step has moved there,
    // and modeButtonsReactAgainAfterBack needs a first picture without it.
    QCursor::setPos(QPoint(1000, 1000));
}

// Runs after a failed check too, so one test's shared objects and notice do not reach the next.
void MenuTest::cleanup() {
    media::ReleaseSharedObjects();
    host::ReleaseLoadNotice();
}

void MenuTest::chooseAnswersModeAndPlayers_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("players");
    QTest::newRow("closed at once") << "close"
                                    << "Exit" << -1;
    QTest::newRow("closed by the window manager") << "alt-f4"
                                                  << "Exit" << -1;
    QTest::newRow("minimised, then closed") << "minimise close"
                                            << "Exit" << -1;
    QTest::newRow("single, Normal Play") << "single normal"
                                         << "MultipleChoice" << 1;
    QTest::newRow("single, Betting") << "single betting"
                                     << "Betting" << 1;
    QTest::newRow("several, 5 picked, Betting") << "multi pick5 betting"
                                                << "Betting" << 5;
    QTest::newRow("several, 8 picked, Normal Play") << "multi pick8 normal"
                                                    << "MultipleChoice" << 8;
    QTest::newRow("several, count left at 2") << "multi normal"
                                              << "MultipleChoice" << 2;
    QTest::newRow("typing into the count box") << "multi type7 normal"
                                               << "MultipleChoice" << 2;
    QTest::newRow("several, Back, single, Betting") << "multi pick6 back single betting"
                                                    << "Betting" << 1;
    QTest::newRow("single, Back, several, Normal Play") << "single back multi pick3 normal"
                                                        << "MultipleChoice" << 3;
    QTest::newRow("editor") << "editor"
                            << "Editor" << 99;
    QTest::newRow("single, Back, editor") << "single back editor"
                                          << "Editor" << 99;
    QTest::newRow("single, Back, close") << "single back close"
                                         << "Exit" << 1;
    QTest::newRow("several, 4 picked, close") << "multi pick4 close"
                                              << "Exit" << 2;
    QTest::newRow("keys: single, Normal Play") << "keyDown keyReturn keyReturn"
                                               << "MultipleChoice" << 1;
    QTest::newRow("keys: several, 5, Betting") << "keyTab keyTab keyReturn key5 keyDown keySpace"
                                               << "Betting" << 5;
    QTest::newRow("keys: up from none is the editor") << "keyUp keyEnter"
                                                      << "Editor" << 99;
    QTest::newRow("keys: 9 is no count, Back wraps round")
        << "keyDown keyDown keyReturn key9 keyUp keyReturn keyDown keyReturn keyDown keyReturn"
        << "Betting" << 2;
    QTest::newRow("keys: digit before the count box shows") << "key5 keyDown keyDown keyReturn "
                                                               "keyReturn"
                                                            << "MultipleChoice" << 2;
    QTest::newRow("keys: Return with no focus") << "keyReturn close"
                                                << "Exit" << -1;
}

void MenuTest::chooseAnswersModeAndPlayers() {
    QFETCH(QString, script);
    QFETCH(QString, answer);
    QFETCH(int, players);
    // Declared first so that it outlives the menu and the driver, which holds references to both.
    // The driver's timers start in its constructor but cannot fire until Choose lets events run.
    ScopedInteraction scripted;
    c_Menu menu;
    MenuDriver driver(menu, *scripted, steps(script));
    QCOMPARE(menu.Choose(), answer);
    // When the steps run out the driver closes the menu, which also answers "Exit". Without this
    // check a row expecting "Exit" would pass even if its own closing step had done nothing.
    QVERIFY(!driver.leftOpen);
    QCOMPARE(int(menu.Players), players);
    QVERIFY(!menu.Frm().isVisible());
}

// Sees the notice shown and hidden, and keeps a picture of it as it was up.
class NoticeWatch : public QObject {
public:
    int shown = 0;
    int hidden = 0;
    QImage picture;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            ++shown;
        } else if (event->type() == QEvent::Hide) {
            ++hidden;
            // grab renders the widget anew instead of reading the screen, so it still works as the
            // notice goes away. A later hide would replace the picture.
            picture = static_cast<QWidget*>(watched)->grab().toImage();
        }
        // False passes the event on, so watching does not change how the notice behaves.
        return false;
    }
};

void MenuTest::loadingNoticeShowsWhileTheMenuIsBuilt() {
    ScopedInteraction scripted;
    NoticeWatch watch;
    // The notice comes and goes inside the c_Menu constructor, so the filter has to be in place
    // before the menu is made.
    host::LoadNotice().installEventFilter(&watch);
    c_Menu menu;
    host::LoadNotice().removeEventFilter(&watch);
    QCOMPARE(watch.shown, 1);
    QCOMPARE(watch.hidden, 1);
    QVERIFY(!host::LoadNotice().isVisible());
    QVERIFY(!menu.Frm().isVisible());
    QVERIFY(!watch.picture.isNull());
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect notice = host::LoadNotice().geometry();
    // Centred means equal gaps on opposite sides. On a screen 1920 wide a notice 400 wide starts
    // at 760 and ends at 1159, and 1919 - 1159 is 760 again. An odd difference in size could not
    // give equal gaps.
    QCOMPARE(notice.topLeft() - screen.topLeft(), screen.bottomRight() - notice.bottomRight());
    QVERIFY(watch.picture.save(shotPath(QStringLiteral("loading_notice.png"))));
}

void MenuTest::screenShowsButtonsWhereTheyBelongAndCreditsCentred() {
    ScopedInteraction scripted;
    c_Menu menu;
    f_Menu& frm = menu.Frm();
    QVERIFY(!frm.isVisible()); // built hidden
    QVERIFY(!host::LoadNotice().isVisible());
    QImage shot;
    MenuDriver driver(menu, *scripted, {[&](f_Menu& shown) {
                          shot = shown.grab().toImage();
                          emit shown.CloseRequested();
                      }});
    QCOMPARE(menu.Choose(), QStringLiteral("Exit"));
    QVERIFY(shot.save(shotPath(QStringLiteral("menu.png"))));

    QCOMPARE(frm.size(), QSize(800, 600));
    // Centred: on a screen of the menu's own size it covers the screen exactly.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QCOMPARE(frm.geometry().center(), screen.center());
    QCOMPARE(frm.geometry().topLeft() - screen.topLeft(),
             screen.bottomRight() - frm.geometry().bottomRight());
    QCOMPARE(frm.pSingle->geometry(), QRect(230, 220, 340, 70));
    QCOMPARE(frm.pMulti->geometry(), QRect(230, 300, 340, 70));
    QCOMPARE(frm.pEditor->geometry(), QRect(230, 520, 340, 70));
    QCOMPARE(frm.pX->pos(), QPoint(800 - frm.pX->width(), 0));
    QCOMPARE(frm.pMin->pos(), QPoint(frm.pX->x() - frm.pMin->width() - 6, 10));
    for (QWidget* hidden : std::initializer_list<QWidget*>{frm.PChoice1, frm.pChoice2, frm.pChoice3,
                                                           frm.lPlayers, frm.cPlayers}) {
        QVERIFY(hidden->isHidden());
    }

    // The credits are all that was drawn on the picture: one line from 73, centred on 400.
    const QImage background = c_Surface::LoadBitmap(QStringLiteral("Images\\Back.bmp"))
                                  .convertToFormat(QImage::Format_RGB32);
    QRect drawn;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            if (frm.Image().pixel(x, y) != background.pixel(x, y)) {
                drawn |= QRect(x, y, 1, 1);
            }
        }
    }
    QVERIFY(!drawn.isEmpty());
    QVERIFY2(drawn.top() >= 73 && drawn.bottom() < 90, qPrintable(QString::number(drawn.top())));
    QVERIFY(std::abs(drawn.center().x() - 400) <= 2);
    QVERIFY(std::abs(drawn.width() - frm.TextWidth(app::CreditsText())) <= 3);
}

void MenuTest::chosenButtonSlidesUpAndBackRestoresTheBackgroundBelowTheCredits() {
    ScopedInteraction scripted;
    c_Menu menu;
    QImage before;
    QImage duringSlide;
    QList<QImage> slid;
    QImage afterBack;
    MenuDriver driver(menu, *scripted,
                      {[&](f_Menu& shown) {
                           before = shown.Image().copy();
                           clickArea(shown.pMulti);
                       },
                       [&](f_Menu& shown) {
                           slid << shown.Image().copy();
                           QVERIFY(shown.grab().save(shotPath(QStringLiteral("menu_multi.png"))));
                           clickArea(shown.pChoice3);
                       },
                       [&](f_Menu& shown) {
                           afterBack = shown.Image().copy();
                           clickArea(shown.pMulti);
                       },
                       [&](f_Menu& shown) {
                           slid << shown.Image().copy();
                           clickArea(shown.pX);
                       }});
    // The first frame of the slide, before the clock moves on; the mode buttons are gone.
    driver.whileBusy = [&](f_Menu& shown) {
        if (duringSlide.isNull() && shown.pMulti->isHidden()) {
            duringSlide = shown.Image().copy();
            QVERIFY(shown.grab().save(shotPath(QStringLiteral("menu_slide.png"))));
            QVERIFY(shown.pSingle->isHidden() && shown.pEditor->isHidden());
        }
    };
    QCOMPARE(menu.Choose(), QStringLiteral("Exit"));
    QCOMPARE(int(menu.Players), 2);
    QVERIFY(!duringSlide.isNull());

    // The slide starts at the button's own place and ends at top 100, in the hover look.
    const QImage background = c_Surface::LoadBitmap(QStringLiteral("Images\\Back.bmp"))
                                  .convertToFormat(QImage::Format_RGB32);
    const QImage bitmap = c_Surface::LoadBitmap(QStringLiteral("Images\\bMulti.bmp"));
    const QPoint middle(170, 35); // inside the pill in every look
    const QRgb hover = bitmap.pixel(middle.x(), 70 + middle.y()) & 0xFFFFFF;
    QCOMPARE(duringSlide.pixel(230 + middle.x(), 300 + middle.y()) & 0xFFFFFF, hover);
    QCOMPARE(slid.size(), 2);
    for (const QImage& image : slid) {
        QCOMPARE(image.pixel(230 + middle.x(), 100 + middle.y()) & 0xFFFFFF, hover);
        // Where the button was, the background shows again.
        QCOMPARE(band(image, 300, 370), band(background, 300, 370));
    }
    // Twice the same picture: the second slide started from the button's place again.
    QCOMPARE(slid[0], slid[1]);

    // Back: from 90 down the window is the background again; the credits above stay.
    QCOMPARE(band(afterBack, 0, 90), band(before, 0, 90));
    QCOMPARE(band(afterBack, 90, 600), band(background, 90, 600));
}

void MenuTest::countBoxShowsOnlyForSeveralPlayersAndStartsAtTwoInEveryMenu() {
    ScopedInteraction scripted;
    // The first pass ends with 7 picked. The second has to start at 2 again, so no count may be
    // carried from one menu to the next.
    for (int pass = 0; pass < 2; ++pass) {
        c_Menu menu;
        f_Menu& frm = menu.Frm();
        QCOMPARE(frm.cPlayers->currentText(), QStringLiteral("2"));
        QStringList items;
        for (int i = 0; i < frm.cPlayers->count(); ++i) {
            items << frm.cPlayers->itemText(i);
        }
        QCOMPARE(items, (QStringList{"2", "3", "4", "5", "6", "7", "8"}));
        // Both flags start at the value that fails, so a step that never ran cannot pass for a
        // good result.
        bool shownForSingle = true;
        bool shownForSeveral = false;
        MenuDriver driver(
            menu, *scripted,
            {step(QStringLiteral("single")),
             [&](f_Menu& shown) {
                 shownForSingle = shown.cPlayers->isVisible() || shown.lPlayers->isVisible();
                 clickArea(shown.pChoice3);
             },
             step(QStringLiteral("multi")),
             [&](f_Menu& shown) {
                 shownForSeveral = shown.cPlayers->isVisible() && shown.lPlayers->isVisible();
                 if (pass == 0) {
                     QVERIFY(shown.grab().save(shotPath(QStringLiteral("menu_players.png"))));
                 }
             },
             step(QStringLiteral("pick7")), step(QStringLiteral("normal"))});
        QCOMPARE(menu.Choose(), QStringLiteral("MultipleChoice"));
        QCOMPARE(int(menu.Players), 7);
        QVERIFY(!shownForSingle);
        QVERIFY(shownForSeveral);
        // The label is centred on 380 and the count box follows directly at its right edge: a text
        // 60 wide starts at 350, and a label of the same width puts the box at 410.
        const int labelLeft = 380 - frm.TextWidth(QStringLiteral("Players:")) / 2;
        // The label ends where "Normal Play" begins, with room for the descenders in it.
        QCOMPARE(frm.lPlayers->pos(), QPoint(labelLeft, 200 - frm.lPlayers->height()));
        QVERIFY(!frm.lPlayers->geometry().intersects(frm.PChoice1->geometry()));
        QVERIFY(frm.lPlayers->height() >= QFontMetrics(frm.lPlayers->font()).height());
        QCOMPARE(frm.cPlayers->pos(), QPoint(labelLeft + frm.lPlayers->width(), 175));
    }
}

void MenuTest::modeButtonsReactAgainAfterBack() {
    ScopedInteraction scripted;
    c_Menu menu;
    QImage normal;
    QImage hovered;
    MenuDriver driver(menu, *scripted,
                      {[&](f_Menu& shown) {
                           normal = shown.pEditor->Image().copy();
                           clickArea(shown.pSingle);
                       },
                       step(QStringLiteral("back")),
                       [&](f_Menu& shown) {
                           QTest::mouseMove(shown.pEditor, shown.pEditor->rect().center());
                           hovered = shown.pEditor->Image().copy();
                           clickArea(shown.pEditor);
                       }});
    QCOMPARE(menu.Choose(), QStringLiteral("Editor"));
    QVERIFY(!normal.isNull());
    QVERIFY(hovered != normal);
}

void MenuTest::closingDuringTheSlideAnswersExit() {
    ScopedInteraction scripted;
    c_Menu menu;
    MenuDriver driver(menu, *scripted, {step(QStringLiteral("single"))});
    bool closed = false;
    driver.whileBusy = [&](f_Menu& shown) {
        // whileBusy is called again on later turns of the same slide; the flag limits it to one
        // click, made once the slide has begun.
        if (!closed && shown.pSingle->isHidden()) {
            closed = true;
            clickArea(shown.pX);
        }
    };
    QCOMPARE(menu.Choose(), QStringLiteral("Exit"));
    QVERIFY(closed);
    // The count was already set by the click on single, and closing does not take it back.
    QCOMPARE(int(menu.Players), 1);
    // The only step was used up by the click on single. Had the window stayed up, the driver's
    // next turn would have found no steps and set this.
    QVERIFY(!driver.leftOpen);
    // The slide's handler still finished its steps on the hidden window.
    QVERIFY(!menu.Frm().PChoice1->isHidden());
}

void MenuTest::focusedButtonShowsLitAndButtonsHaveNames() {
    ScopedInteraction scripted;
    c_Menu menu;
    QImage singleNormal;
    QImage multiNormal;
    QList<Step> script;
    script << [&](f_Menu& frm) {
        singleNormal = frm.pSingle->grab().toImage();
        multiNormal = frm.pMulti->grab().toImage();
        QTest::keyClick(&frm, Qt::Key_Down);
        QVERIFY(frm.pSingle->grab().toImage() != singleNormal);
        QCOMPARE(frm.pMulti->grab().toImage(), multiNormal);
        QTest::keyClick(&frm, Qt::Key_Down);
        QCOMPARE(frm.pSingle->grab().toImage(), singleNormal);
        QVERIFY(frm.pMulti->grab().toImage() != multiNormal);
        const QList<QPair<host::PictureArea*, QString>> named = {{frm.pSingle, "Single player"},
                                                                 {frm.pMulti, "Several players"},
                                                                 {frm.pEditor, "Playlist editor"},
                                                                 {frm.pX, "Close"},
                                                                 {frm.pMin, "Minimise"}};
        for (const auto& [area, name] : named) {
            QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(area);
            QVERIFY(seen);
            QCOMPARE(seen->role(), QAccessible::Button);
            QCOMPARE(seen->text(QAccessible::Name), name);
        }
        // A screen reader's press works as a click.
        QAccessible::queryAccessibleInterface(frm.pSingle)
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
    };
    script << [](f_Menu& frm) {
        QVERIFY(frm.PChoice1->isVisible());
        QAccessibleInterface* seen = QAccessible::queryAccessibleInterface(frm.PChoice1);
        QCOMPARE(seen->role(), QAccessible::Button);
        QCOMPARE(seen->text(QAccessible::Name), QStringLiteral("Normal Play"));
        QTest::keyClick(&frm, Qt::Key_Return);
    };
    MenuDriver driver(menu, *scripted, script);
    QCOMPARE(menu.Choose(), QStringLiteral("MultipleChoice"));
    QCOMPARE(int(menu.Players), 1);
}

void MenuTest::everyMenuStateIsToldToScreenReaders() {
    ScopedInteraction scripted;
    ScreenReaderWatch watch;
    c_Menu menu;
    QList<Step> script;
    const Step look = [&](f_Menu&) { watch.Look(); };
    // The three modes, the games for one player, and for several with the count box.
    script << look << step("single") << look << step("back") << step("multi") << look;
    MenuDriver driver(menu, *scripted, script);
    menu.Choose();
    QVERIFY(driver.leftOpen);
    QVERIFY(watch.windows.contains(QLatin1String("f_Menu")));
    QVERIFY2(watch.faults.isEmpty(), qPrintable(watch.faults.join(QLatin1Char('\n'))));
}

void MenuTest::menuKeysMoveFocusPressAndPickTheCount_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("shift");
    QTest::addColumn<int>("focus");
    QTest::addColumn<bool>("countShown");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("value");
    using A = app::MenuKeyAction;
    QTest::newRow("Down from none")
        << int(Qt::Key_Down) << false << -1 << false << int(A::Focus) << 0;
    QTest::newRow("Up from none") << int(Qt::Key_Up) << false << -1 << false << int(A::Focus) << 2;
    QTest::newRow("Right") << int(Qt::Key_Right) << false << 0 << false << int(A::Focus) << 1;
    QTest::newRow("Left") << int(Qt::Key_Left) << false << 1 << false << int(A::Focus) << 0;
    QTest::newRow("Down wraps") << int(Qt::Key_Down) << false << 2 << false << int(A::Focus) << 0;
    QTest::newRow("Up wraps") << int(Qt::Key_Up) << false << 0 << false << int(A::Focus) << 2;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << false << 1 << false << int(A::Focus) << 2;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Tab) << true << 1 << false << int(A::Focus) << 0;
    QTest::newRow("Backtab") << int(Qt::Key_Backtab) << true << 1 << false << int(A::Focus) << 0;
    QTest::newRow("Return") << int(Qt::Key_Return) << false << 1 << false << int(A::Press) << 1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << false << 2 << false << int(A::Press)
                                  << 2;
    QTest::newRow("Space") << int(Qt::Key_Space) << false << 0 << false << int(A::Press) << 0;
    QTest::newRow("Return, no focus")
        << int(Qt::Key_Return) << false << -1 << false << int(A::None) << 0;
    QTest::newRow("2 with the box") << int(Qt::Key_2) << false << 0 << true << int(A::Count) << 2;
    QTest::newRow("8 with the box") << int(Qt::Key_8) << false << 0 << true << int(A::Count) << 8;
    QTest::newRow("1 with the box") << int(Qt::Key_1) << false << 0 << true << int(A::None) << 0;
    QTest::newRow("9 with the box") << int(Qt::Key_9) << false << 0 << true << int(A::None) << 0;
    QTest::newRow("5 without the box")
        << int(Qt::Key_5) << false << 0 << false << int(A::None) << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << 0 << true << int(A::None) << 0;
}

void MenuTest::menuKeysMoveFocusPressAndPickTheCount() {
    QFETCH(int, key);
    QFETCH(bool, shift);
    QFETCH(int, focus);
    QFETCH(bool, countShown);
    QFETCH(int, kind);
    QFETCH(int, value);
    const app::MenuKeyAction action = app::MenuKey(key, shift, focus, 3, countShown);
    QCOMPARE(int(action.kind), kind);
    if (kind != app::MenuKeyAction::None) {
        QCOMPARE(action.value, value);
    }
}

void MenuTest::playerCountTakesTheNumberTheTextStartsWith_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("count");
    QTest::newRow("two") << "2" << 2;
    QTest::newRow("five") << "5" << 5;
    QTest::newRow("eight") << "8" << 8;
    QTest::newRow("spaces and words after") << " 6 players" << 6;
    // Together with the next row this fixes the rounding: 4.5 lies midway and goes to the even 4,
    // while 4.6 goes to the nearer 5.
    QTest::newRow("half rounds to even") << "4.5" << 4;
    QTest::newRow("above a half rounds up") << "4.6" << 5;
    QTest::newRow("one is too few") << "1" << 2;
    QTest::newRow("negative") << "-3" << 2;
    QTest::newRow("empty") << "" << 2;
    QTest::newRow("no number") << "many" << 2;
    // The limit has to be applied before any narrowing to 16 bits: 99999 would wrap to -31073
    // there and come out as 2 instead of 8.
    QTest::newRow("more than the games take") << "99999" << 8;
}

void MenuTest::playerCountTakesTheNumberTheTextStartsWith() {
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(int(app::PlayerCount(text)), count);
}

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it.
QTEST_MAIN(MenuTest)
#include "test_menu.moc"
