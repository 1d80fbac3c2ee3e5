#include "../support/ScreenFolder.h"
#include "../support/ScriptedInteraction.h"
#include "games/PlayerNames.h"
#include "games/PlayerNamesWindow.h"
#include "media/SharedObjects.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

namespace {

// The players at the names screen: once it is up, runs the script on it, then notes what each
// box held and which had the focus after each step.
class NamesPlayer : public QObject {
public:
    using Step = std::function<void(f_Names&)>;

    explicit NamesPlayer(QList<Step> steps) : mSteps(std::move(steps)) {
        connect(&mTimer, &QTimer::timeout, this, &NamesPlayer::step);
        mTimer.start(0);
    }

    QStringList shownAtStart;
    QList<int> focusAfterStep; // the player whose box has the focus, 0 for none
    QImage shot;
    bool leftOpen = false;

private:
    void step() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* names = qobject_cast<f_Names*>(window);
            if (!names || !names->isVisible()) {
                continue;
            }
            if (shot.isNull()) {
                shot = names->grab().toImage();
                for (int player = 1; player <= f_Names::kMostPlayers; ++player) {
                    if (names->NameBox(player)->isVisible()) {
                        shownAtStart << names->NameBox(player)->text();
                    }
                }
            }
            if (mSteps.isEmpty()) {
                leftOpen = true;
                names->hide();
                return;
            }
            mSteps.takeFirst()(*names);
            int focused = 0;
            for (int player = 1; player <= f_Names::kMostPlayers; ++player) {
                if (names->focusWidget() == names->NameBox(player)) {
                    focused = player;
                }
            }
            focusAfterStep << focused;
            return;
        }
    }

    QList<Step> mSteps;
    QTimer mTimer;
};

// Types into the box that has the focus, as keys do (replacing what is selected).
NamesPlayer::Step type(const QString& text) {
    return [text](f_Names& window) { QTest::keyClicks(window.focusWidget(), text); };
}

NamesPlayer::Step key(Qt::Key pressed) {
    return [pressed](f_Names& window) { QTest::keyClick(window.focusWidget(), pressed); };
}

NamesPlayer::Step click(host::PictureArea* f_Names::*area) {
    return [area](f_Names& window) {
        host::PictureArea* button = window.*area;
        const QPoint middle(button->width() / 2, button->height() / 2 + 4);
        QTest::mouseMove(button, middle);
        QTest::mousePress(button, Qt::LeftButton, {}, middle);
        QTest::mouseRelease(button, Qt::LeftButton, {}, middle);
    };
}

} // namespace

class PlayerNamesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void boxesStartWithTheDefaultsAndKeysMoveOn();
    void namesAreTrimmedAndEmptyOnesTakeTheDefault();
    void escapeOrCloseGoesBack_data();
    void escapeOrCloseGoesBack();

private:
    std::unique_ptr<ScreenFolder> mFolder;
    std::unique_ptr<ScopedInteraction> mInteraction;
};

void PlayerNamesTest::init() {
    mFolder = std::make_unique<ScreenFolder>(QStringLiteral(QUIZOTUNE_BUILD_PROGRAM_DIR));
    QVERIFY(mFolder->complete());
    mInteraction = std::make_unique<ScopedInteraction>();
}

void PlayerNamesTest::cleanup() {
    media::ReleaseSharedObjects();
    mInteraction.reset();
    mFolder.reset();
}

void PlayerNamesTest::boxesStartWithTheDefaultsAndKeysMoveOn() {
    // Return and Tab go on to the next box; Return on the last one goes on to the game.
    NamesPlayer players(
        {type(QStringLiteral("Ann")), key(Qt::Key_Return), key(Qt::Key_Tab), key(Qt::Key_Return)});
    c_Names names;
    QCOMPARE(names.GetNames(3), QStringList({"Ann", "Player 2", "Player 3"}));
    QVERIFY(!names.Back);
    QVERIFY(!players.leftOpen);
    QCOMPARE(players.shownAtStart, QStringList({"Player 1", "Player 2", "Player 3"}));
    QCOMPARE(players.focusAfterStep, QList<int>({1, 2, 3, 3}));
    QVERIFY(players.shot.save(mFolder->shotPath(QStringLiteral("player_names.png"))));
}

void PlayerNamesTest::namesAreTrimmedAndEmptyOnesTakeTheDefault() {
    // Typing replaces the selected default; a box emptied keeps the player's number.
    NamesPlayer players({type(QStringLiteral("  Bo  ")), key(Qt::Key_Tab), key(Qt::Key_Delete),
                         key(Qt::Key_Tab), type(QStringLiteral("Maximilian Thomas Lee")),
                         key(Qt::Key_Tab), type(QStringLiteral("Dee")), click(&f_Names::pCont)});
    c_Names names;
    QCOMPARE(names.GetNames(4), QStringList({"Bo", "Player 2", "Maximilian Thom", "Dee"}));
    QVERIFY(!names.Back);
    QVERIFY(!players.leftOpen);
}

void PlayerNamesTest::escapeOrCloseGoesBack_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("Escape") << true;
    QTest::newRow("close button") << false;
}

void PlayerNamesTest::escapeOrCloseGoesBack() {
    QFETCH(bool, byKey);
    NamesPlayer players(
        {type(QStringLiteral("Ann")), byKey ? key(Qt::Key_Escape) : click(&f_Names::pX)});
    c_Names names;
    QCOMPARE(names.GetNames(2), QStringList());
    QVERIFY(names.Back);
    QVERIFY(!players.leftOpen);
}

QTEST_MAIN(PlayerNamesTest)
#include "test_playernames.moc"
