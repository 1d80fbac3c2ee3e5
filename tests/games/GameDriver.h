#pragma once

#include "../support/ScriptedInteraction.h"
#include "../support/ScriptedPlayer.h"
#include "chooser/ChooserWindow.h"
#include "games/GameScreen.h"
#include "games/HighScoresWindow.h"
#include "games/NameDialog.h"
#include "host/PictureArea.h"
#include "host/WindowTimer.h"

#include <QFileInfo>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QtTest>

#include <functional>

// Plays the person at the game window: a list of steps, each waiting until the screen shows
// what it needs and then pressing a button (with the mouse, or with keys when asked). It runs
// from a timer while the game waits in its own loops, and moves the test clock itself, so
// answers are timed to the millisecond and no step waits in real time.
class GameDriver : public QObject {
public:
    enum class Answer { Right, Wrong };
    enum class Input { Mouse, Keys };

    // What the screen said when Continue was pressed: the result screen's texts.
    QList<QStringList> results;
    // The title of the song each result was about, as the songs' files name it.
    QStringList askedTitles;
    // The question screens' texts as Play was pressed.
    QList<QStringList> questions;
    // The choices left on screen after each hint, and whether the right one was among them.
    QList<QStringList> afterHints;

    GameDriver(ScriptedInteraction& interaction, ScriptedPlayer& player,
               std::function<QString(const QByteArray&)> titleOf)
        : m_interaction(interaction), m_player(player), m_titleOf(std::move(titleOf)) {
        m_poll.setInterval(0);
        connect(&m_poll, &QTimer::timeout, this, &GameDriver::poll);
        m_poll.start();
        mStarted.start();
    }

    Input input = Input::Mouse;

    void play() {
        step(
            "Play", [](f_Multi& w) { return shown(w.pPlay); },
            [this](f_Multi& w) {
                questions << w.ShownTexts();
                press(w, w.pPlay, Qt::Key_Space);
            });
    }
    void answer(Answer kind, int afterMs) {
        step(
            "answer", [](f_Multi& w) { return onQuestion(w); },
            [this, kind, afterMs](f_Multi& w) {
                m_interaction.advance(afterMs);
                tick(w);
                questionShots << w.grab().toImage();
                const int k = choiceFor(w, kind);
                QVERIFY2(k > 0, "no such choice on screen");
                press(w, w.ChoiceArea(k), Qt::Key(Qt::Key_1 + k - 1));
            });
    }
    // Lets the time run without answering: the timer ticks at every 100 ms.
    void wait(int ms) {
        step(
            "wait", [](f_Multi& w) { return onQuestion(w); },
            [this, ms](f_Multi& w) {
                for (int t = 0; t < ms; t += 100) {
                    m_interaction.advance(100);
                    tick(w);
                }
            });
    }
    void hint() {
        step(
            "hint", [](f_Multi& w) { return shown(w.pHint) && onQuestion(w); },
            [this](f_Multi& w) {
                press(w, w.pHint, Qt::Key_H);
                QStringList left;
                for (int k = 1; k <= 4; ++k) {
                    if (shown(w.ChoiceArea(k))) {
                        left << w.ChoiceArea(k)->accessibleName();
                    }
                }
                QVERIFY2(left.contains(rightTitle()), "the hint took the right title away");
                afterHints << left;
            });
    }
    void bet(int k) {
        step(
            "bet", [](f_Multi& w) { return shown(w.PChoice1) && onBet(w); },
            [this, k](f_Multi& w) {
                betShots << w.grab().toImage();
                press(w, w.ChoiceArea(k), Qt::Key(Qt::Key_1 + k - 1));
            });
    }
    void cont() {
        step(
            "Continue", [](f_Multi& w) { return shown(w.pCont); },
            [this](f_Multi& w) {
                results << w.ShownTexts();
                askedTitles << rightTitle();
                resultShots << w.grab().toImage();
                press(w, w.pCont, Qt::Key_Return);
            });
    }
    // Closes the game window at one of its waits: with its close button, or as the window
    // manager does (Alt+F4).
    enum class Wait { Play, Choices, Bet, Result };
    void closeAt(Wait wait, bool windowManager = false) {
        step(
            "close",
            [wait](f_Multi& w) {
                switch (wait) {
                case Wait::Play:
                    return shown(w.pPlay);
                case Wait::Choices:
                    return onQuestion(w);
                case Wait::Bet:
                    return shown(w.PChoice1) && onBet(w);
                case Wait::Result:
                    return shown(w.pCont);
                }
                return false;
            },
            [windowManager](f_Multi& w) {
                if (windowManager) {
                    w.close();
                } else {
                    click(w.pX);
                }
            });
    }
    // The song source chooser: a playlist file through its open dialog, or a folder tree
    // through QuickPlay.
    void choosePlaylist(const QString& path) {
        endStep("choose a playlist", [this, path] {
            f_Quick* chooser = visible<f_Quick>();
            if (!chooser) {
                return false;
            }
            const QFileInfo file(path);
            m_interaction.openAnswers << host::FileSelection{file.path(), {file.fileName()}};
            clickBelowMiddle(chooser->pUsePlayList);
            return true;
        });
    }
    void quickPlay(const QString& folder) {
        endStep("QuickPlay", [this, folder] {
            f_Quick* chooser = visible<f_Quick>();
            if (!chooser) {
                return false;
            }
            m_interaction.folderAnswers << folder;
            clickBelowMiddle(chooser->pUseDir);
            return true;
        });
    }

    // The end-of-game screens: the final scores, a name for the high-score table, the table.
    // Each is left with Continue, or closed with its close button.
    void scores(bool close = false) {
        endStep("scores", [this, close] {
            f_HighMulti* window = visible<f_HighMulti>();
            if (!window || visible<f_High>()) {
                return false;
            }
            scoreScreens << window->grab().toImage();
            clickBelowMiddle(close ? window->pX : window->pCont);
            return true;
        });
    }
    // Typed must not be empty.
    void name(const QString& typed) {
        endStep("name", [this, typed] {
            // Enter shows the pressed button before the dialog goes; a new question comes with
            // an empty box.
            f_High* dialog = visible<f_High>();
            if (!dialog || !dialog->Text1->text().isEmpty()) {
                return false;
            }
            prompts << dialog->Label1->text();
            QTest::keyClicks(dialog->Text1, typed);
            nameDialogs << dialog->grab().toImage();
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            return true;
        });
    }
    // Keeps the name the box offers, once it offers Expected (a player's own name).
    void keepName(const QString& expected) {
        endStep("keep the name", [this, expected] {
            f_High* dialog = visible<f_High>();
            if (!dialog || dialog->Text1->text() != expected) {
                return false;
            }
            prompts << dialog->Label1->text();
            QTest::keyClick(dialog->Text1, Qt::Key_Return);
            return true;
        });
    }
    // The screens as they looked when the driver acted on them.
    QList<QImage> questionShots;
    QList<QImage> betShots;
    QList<QImage> resultShots;
    QList<QImage> scoreScreens;
    QList<QImage> nameDialogs;
    QStringList prompts;

    // Any step of the caller's own, run once Ready answers true.
    void custom(const QString& what, std::function<bool(f_Multi&)> ready,
                std::function<void(f_Multi&)> act) {
        step(what, std::move(ready), std::move(act));
    }

    bool finished() const { return m_next >= m_steps.size(); }
    QString pending() const { return finished() ? QString() : m_steps[m_next].what; }

    static bool shown(const QWidget* area) { return area && area->isVisible(); }
    static f_Multi* gameWindow() { return visible<f_Multi>(); }
    // The title of the song the question is about.
    QString rightTitle() const { return m_titleOf(m_player.opened.last()); }

private:
    // A step acts when it can and then answers true.
    struct Step {
        QString what;
        std::function<bool()> tryIt;
    };

    // A step on the game window.
    void step(const QString& what, std::function<bool(f_Multi&)> ready,
              std::function<void(f_Multi&)> act) {
        m_steps.append({what, [ready, act] {
                            f_Multi* window = gameWindow();
                            if (!window || !ready(*window)) {
                                return false;
                            }
                            act(*window);
                            return true;
                        }});
    }
    void endStep(const QString& what, std::function<bool()> tryIt) {
        m_steps.append({what, std::move(tryIt)});
    }
    template <typename Window> static Window* visible() {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* window = qobject_cast<Window*>(widget); window && window->isVisible()) {
                return window;
            }
        }
        return nullptr;
    }

    // The answer timer's tick, had it come now (a stopped timer does not tick).
    static void tick(f_Multi& w) {
        if (w.Timer1->Enabled()) {
            w.Timer1_Timer();
        }
    }

    static bool onQuestion(const f_Multi& w) {
        return shown(w.pTimer) && !shown(w.pCont) &&
               w.ShownTexts().contains(QStringLiteral("What is the Title of this Song?"));
    }
    static bool onBet(const f_Multi& w) {
        return w.ShownTexts().contains(QStringLiteral("I can name that MP3 in:"));
    }

    int choiceFor(const f_Multi& w, Answer kind) const {
        const QString right = rightTitle();
        for (int k = 1; k <= 4; ++k) {
            const QWidget* area = w.ChoiceArea(k);
            if (shown(area) && (area->accessibleName() == right) == (kind == Answer::Right)) {
                return k;
            }
        }
        return 0;
    }

    void press(f_Multi& w, host::PictureArea* area, Qt::Key key) {
        if (input == Input::Keys) {
            QTest::keyClick(&w, key);
        } else {
            click(area);
        }
    }
    // A few pixels below the middle, where a button's shape is also in its pressed look.
    static void clickBelowMiddle(host::PictureArea* area) {
        const QPoint middle(area->width() / 2, area->height() / 2 + 4);
        QTest::mouseMove(area, middle);
        QTest::mouseClick(area, Qt::LeftButton, {}, middle);
    }
    static void click(host::PictureArea* area) {
        const QPoint centre(area->width() / 2, area->height() / 2);
        QTest::mouseMove(area, centre);
        QTest::mouseClick(area, Qt::LeftButton, {}, centre);
    }

    void poll() {
        if (finished()) {
            m_poll.stop();
            return;
        }
        if (mStarted.elapsed() > 20000) {
            qFatal("the game never came to the step \"%s\"", qPrintable(pending()));
        }
        if (m_busy) {
            return;
        }
        // A press can run the game's own loops; the driver waits for them to come back.
        m_busy = true;
        const std::function<bool()> current = m_steps[m_next].tryIt;
        ++m_next;
        if (!current()) {
            --m_next;
        }
        m_busy = false;
    }

    ScriptedInteraction& m_interaction;
    ScriptedPlayer& m_player;
    std::function<QString(const QByteArray&)> m_titleOf;
    QList<Step> m_steps;
    qsizetype m_next = 0;
    bool m_busy = false;
    QTimer m_poll;
    QElapsedTimer mStarted;
};
