#pragma once

#include "../games/GameDriver.h"
#include "ScriptedPlayer.h"
#include "games/HighScoresWindow.h"
#include "games/NameDialog.h"
#include "media/Id3Tag.h"
#include "media/SongPath.h"
#include "media/audio/AudioPlayer.h"

#include <QApplication>
#include <QTimer>
#include <QtTest>

// Whole games played on the real audio player (the silent sink under QUIZOTUNE_AUDIO=null),
// driven by the games' test driver.
namespace faults {

// The real player, noting every song asked for where the driver looks for it.
class RecordingPlayer final : public media::Player {
public:
    explicit RecordingPlayer(ScriptedPlayer& notes) : m_notes(notes) {}
    qint16 OpenFile(const QString& fileName) override {
        return OpenFileNative(QFile::encodeName(fileName));
    }
    qint16 OpenFileNative(const QByteArray& path) override {
        m_notes.opened.append(path);
        return m_real.OpenFileNative(path);
    }
    double Length() const override { return m_real.Length(); }
    double Position() const override { return m_real.Position(); }
    void SeekTo(double seconds) override { m_real.SeekTo(seconds); }
    qint16 Play() override { return m_real.Play(); }
    void StopPlay() override { m_real.StopPlay(); }
    void PausePlay() override { m_real.PausePlay(); }
    void SetRate(double rate) override { m_real.SetRate(rate); }
    int State() const override { return m_real.State(); }

private:
    ScriptedPlayer& m_notes;
    c_XAudio m_real;
};

// The title a game shows for a song: its tag's, else one made from its name.
inline QString ShownTitle(const QByteArray& path) {
    c_ID3 tag;
    tag.GetIdTagNative(path);
    return tag.Title.isEmpty() ? c_ID3::TitleFromFileName(media::PathText(path)) : tag.Title;
}

// The person at the end of every game: types a name for each high score and leaves the
// final scores and the table with Continue, whatever the scores were.
class EndOfGame : public QObject {
public:
    EndOfGame() {
        connect(&mTimer, &QTimer::timeout, this, &EndOfGame::step);
        mTimer.start(0);
    }
    int names = 0;

private:
    void step() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<f_High*>(window); dialog && dialog->isVisible()) {
                if (dialog->Text1->text().isEmpty()) {
                    ++names;
                    QTest::keyClicks(dialog->Text1, QStringLiteral("Zed%1").arg(names % 10));
                    QTest::keyClick(dialog->Text1, Qt::Key_Return);
                }
                return;
            }
        }
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* scores = qobject_cast<f_HighMulti*>(window); scores && scores->isVisible()) {
                const QPoint middle(scores->pCont->width() / 2, scores->pCont->height() / 2 + 4);
                QTest::mouseMove(scores->pCont, middle);
                QTest::mouseClick(scores->pCont, Qt::LeftButton, {}, middle);
                return;
            }
        }
    }
    QTimer mTimer;
};

} // namespace faults

namespace faults {

// A person who answers whatever a multiple-choice game shows, as fast as it shows it: the
// playlist, Play,
// the first choice, Continue, a name, the score tables. For games whose course a test cannot
// know beforehand (songs that are gone or are no songs at all).
class AutoPlayer : public QObject {
public:
    AutoPlayer() {
        connect(&mTimer, &QTimer::timeout, this, &AutoPlayer::step);
        mTimer.start(0);
    }
    int questions = 0;

private:
    static bool shown(const QWidget* area) { return area && area->isVisible(); }
    static void click(QWidget* area) {
        const QPoint middle(area->width() / 2, area->height() / 2 + 4);
        QTest::mouseMove(area, middle);
        QTest::mouseClick(area, Qt::LeftButton, {}, middle);
    }
    void step() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // The song source: the playlist the test queued as the open dialog's answer.
            if (auto* chooser = qobject_cast<f_Quick*>(window); chooser && chooser->isVisible()) {
                click(chooser->pUsePlayList);
                return;
            }
            auto* game = qobject_cast<f_Multi*>(window);
            if (!game || !game->isVisible()) {
                continue;
            }
            if (shown(game->pPlay)) {
                ++questions;
                click(game->pPlay);
            } else if (shown(game->pCont)) {
                click(game->pCont);
            } else if (shown(game->ChoiceArea(1))) {
                click(game->ChoiceArea(1));
            }
            return;
        }
    }
    EndOfGame m_end;
    QTimer mTimer;
};

} // namespace faults
