#include "media/ForeignPlaylist.h"
#include "media/PlayedStore.h"
#include "media/Playlist.h"

#include "FileFixtures.h"
#include "ScriptedInteraction.h"

#include "host/UserData.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using Paths = QList<QByteArray>;

namespace {

// A PLS and an XSPF list of the same three songs: one by a full path, one relative to the
// list's folder, one by a file:// URL with escapes.
const QByteArray kPls("[playlist]\r\nFile1=/m/a.mp3\r\nTitle1=Not used\r\nLength1=200\r\n"
                      "File2=Album/b.flac\r\nFile3=file:///m/c%20d.ogg\r\n"
                      "NumberOfEntries=3\r\nVersion=2\r\n");
const QByteArray kXspf("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
                       "  <title>Not used</title>\n  <trackList>\n"
                       "    <track><title>A</title><location>/m/a.mp3</location></track>\n"
                       "    <track><location>Album/b.flac</location></track>\n"
                       "    <track><location>file:///m/c%20d.ogg</location></track>\n"
                       "  </trackList>\n</playlist>\n");

QByteArray utf16(const QString& text) {
    QByteArray bytes("\xFF\xFE");
    bytes.append(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    return bytes;
}

QSet<QByteArray> drawAll(c_M3U& list, int count) {
    QSet<QByteArray> drawn;
    list.RandomizeList();
    for (int i = 0; i < count; ++i) {
        drawn.insert(list.NextUnplayedNative());
    }
    return drawn;
}

QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

class ForeignPlaylistTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void plsEntriesGiveTheSongsPaths_data();
    void plsEntriesGiveTheSongsPaths();
    void xspfLocationsGiveTheSongsPaths_data();
    void xspfLocationsGiveTheSongsPaths();
    void xspfThatCannotBeReadSaysWhy_data();
    void xspfThatCannotBeReadSaysWhy();

    void otherProgramsListsAreReadAndNeverWritten_data();
    void otherProgramsListsAreReadAndNeverWritten();
    void listsLookedAtButNotPlayedLeaveNoTrace();
    void aSaveUnderAnotherNameIsInTheProgramsForm();
    void flagsThatCannotBeKeptAreReportedAndTheListStays();
    void aListOver64MBIsNotRead();

private:
    std::unique_ptr<QTemporaryDir> mData;
};

void ForeignPlaylistTest::init() {
    mData = std::make_unique<QTemporaryDir>();
    host::SetUserDataFolder(mData->path());
}

void ForeignPlaylistTest::cleanup() {
    host::SetUserDataFolder(QString());
    mData.reset();
}

void ForeignPlaylistTest::plsEntriesGiveTheSongsPaths_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Paths>("files");
    QTest::newRow("paths, relative paths and URLs")
        << kPls << Paths{"/m/a.mp3", "/l/Album/b.flac", "/m/c d.ogg"};
    QTest::newRow("LF, keys in any case, blanks around")
        << QByteArray("\n[Playlist]\nfile1 = /m/a b.mp3 \n\tFILE2=/m/c.ogg\n")
        << Paths{"/m/a b.mp3", "/m/c.ogg"};
    QTest::newRow("numbers give the order; a number twice counts first as written")
        << QByteArray("[playlist]\nFile10=/m/j.mp3\nFile2=/m/b.mp3\nFile1=/m/a.mp3\n"
                      "File2=/m/x.mp3\nFile002=/m/y.mp3\n")
        << Paths{"/m/a.mp3", "/m/b.mp3", "/m/j.mp3"};
    QTest::newRow("a plain path keeps its percent signs")
        << QByteArray("[playlist]\nFile1=/m/100%25.mp3\nFile2=50%.mp3\n")
        << Paths{"/m/100%25.mp3", "/l/50%.mp3"};
    QTest::newRow("file URLs: localhost, escapes not UTF-8, query, bad escapes")
        << QByteArray("[playlist]\nFile1=file://localhost/m/a.mp3\nFile2=FILE:///m/%E9t%e9.mp3\n"
                      "File3=file:///m/b.mp3?x=1#y\nFile4=file:///m/c%zz%4.mp3\n"
                      "File5=file:rel%20x.flac\n")
        << Paths{"/m/a.mp3", "/m/\xE9t\xE9.mp3", "/m/b.mp3", "/m/c%zz%4.mp3", "/l/rel x.flac"};
    QTest::newRow("streams, other machines and NUL bytes are no songs")
        << QByteArray("[playlist]\nFile1=http://radio.example/live\nFile2=https://x/a.mp3\n"
                      "File3=file://server/m/a.mp3\nFile4=file:///m/a%00.mp3\nFile5=/m/b.mp3\n")
        << Paths{"/m/b.mp3"};
    QTest::newRow("bytes that are not UTF-8 and a byte order mark")
        << QByteArray("\xEF\xBB\xBF[playlist]\r\nFile1=/m/\xE9t\xE9.mp3\r\n")
        << Paths{"/m/\xE9t\xE9.mp3"};
    QTest::newRow("other sections and odd keys are passed over")
        << QByteArray("[playlist]\nFile1=/m/a.mp3\nFile=/m/b.mp3\nFilex2=/m/c.mp3\n"
                      "File-3=/m/d.mp3\nFile 4=/m/e.mp3\nFile5\nFile6=\n"
                      "File99999999999999999999999=/m/f.mp3\n[other]\nFile7=/m/g.mp3\n")
        << Paths{"/m/a.mp3"};
    QTest::newRow("no entries") << QByteArray("[playlist]\nNumberOfEntries=1000000000\n")
                                << Paths{};
}

void ForeignPlaylistTest::plsEntriesGiveTheSongsPaths() {
    QFETCH(QByteArray, text);
    QFETCH(Paths, files);
    const media::ForeignSongs songs = media::ParsePls(text, "/l/");
    QCOMPARE(songs.files, files);
    QCOMPARE(songs.problem, QString());
}

void ForeignPlaylistTest::xspfLocationsGiveTheSongsPaths_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<Paths>("files");
    QTest::newRow("paths, relative references and URLs")
        << kXspf << Paths{"/m/a.mp3", "/l/Album/b.flac", "/m/c d.ogg"};
    QTest::newRow("the first local location of a track; a track without one is passed over")
        << QByteArray("<playlist><trackList>"
                      "<track><location>http://x/a.mp3</location><location>/m/a.mp3</location>"
                      "<location>/m/z.mp3</location></track>"
                      "<track><location>https://x/b.mp3</location></track>"
                      "<track><title>none</title></track>"
                      "<track><location>a%20b/c%C3%A9.mp3</location></track>"
                      "</trackList></playlist>")
        << Paths{"/m/a.mp3", "/l/a b/c\xC3\xA9.mp3"};
    QTest::newRow("locations outside the track list are passed over")
        << QByteArray("<playlist><location>/m/x.mp3</location><extension><trackList><track>"
                      "<location>/m/y.mp3</location></track></trackList></extension>"
                      "<trackList><track><extension application=\"a\"><location>/m/w.mp3"
                      "</location></extension><location>/m/a.mp3</location></track>"
                      "</trackList></playlist>")
        << Paths{"/m/a.mp3"};
    QTest::newRow("entities, character references and CDATA")
        << QByteArray("<playlist><trackList><track><location>/m/a&amp;b&#233;.mp3</location>"
                      "</track><track><location><![CDATA[/m/<c>.mp3]]></location></track>"
                      "</trackList></playlist>")
        << Paths{"/m/a&b\xC3\xA9.mp3", "/m/<c>.mp3"};
    QTest::newRow("Latin-1 as declared")
        << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><playlist><trackList>"
                      "<track><location>/m/\xE9t\xE9.mp3</location></track></trackList>"
                      "</playlist>")
        << Paths{"/m/\xC3\xA9t\xC3\xA9.mp3"};
    QTest::newRow("UTF-16 with its byte order mark")
        << utf16(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><playlist>"
                                "<trackList><track><location>/m/\u00E9.mp3</location></track>"
                                "</trackList></playlist>"))
        << Paths{"/m/\xC3\xA9.mp3"};
    QTest::newRow("a byte order mark, blanks and a comment first")
        << QByteArray("\xEF\xBB\xBF \n<!-- made elsewhere --><playlist><trackList><track>"
                      "<location> /m/a.mp3 </location></track></trackList></playlist>\n")
        << Paths{"/m/a.mp3"};
    QTest::newRow("no tracks") << QByteArray("<playlist version=\"1\"/>") << Paths{};
}

void ForeignPlaylistTest::xspfLocationsGiveTheSongsPaths() {
    QFETCH(QByteArray, text);
    QFETCH(Paths, files);
    const media::ForeignSongs songs = media::ParseXspf(text, "/l/");
    QCOMPARE(songs.problem, QString());
    QCOMPARE(songs.files, files);
}

void ForeignPlaylistTest::xspfThatCannotBeReadSaysWhy_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("problem");
    QTest::newRow("other XML") << QByteArray("<asx version=\"3.0\"><entry><ref href=\"a.mp3\"/>"
                                             "</entry></asx>")
                               << "it is XML, but no XSPF playlist";
    QTest::newRow("cut off") << kXspf.left(kXspf.indexOf("Album"))
                             << "its XML is broken at line 6: Premature end of document.";
    QTest::newRow("tags that do not match")
        << QByteArray("<playlist><trackList><track><location>/m/a.mp3</track></trackList>"
                      "</playlist>")
        << "its XML is broken at line 1: Opening and ending tag mismatch.";
    QTest::newRow("an element inside a location")
        << QByteArray("<playlist><trackList><track><location>/m/<b>a</b>.mp3</location>"
                      "</track></trackList></playlist>")
        << "its XML is broken at line 1: Expected character data.";
    QTest::newRow("text after the root")
        << QByteArray("<playlist><trackList/></playlist>\n<playlist/>")
        << "its XML is broken at line 2: Extra content at end of document.";
    QTest::newRow("no element") << QByteArray("<?xml version=\"1.0\"?>\n<!-- -->")
                                << "its XML is broken at line 2: Premature end of document.";
    // Each level ten times the one before: fully expanded, a gigabyte of text.
    QByteArray laughs("<?xml version=\"1.0\"?>\n<!DOCTYPE playlist [\n<!ENTITY l0 \"/m/a.mp3\">\n");
    for (int level = 1; level <= 9; ++level) {
        laughs += "<!ENTITY l" + QByteArray::number(level) + " \"" +
                  QByteArray("&l" + QByteArray::number(level - 1) + ";").repeated(10) + "\">\n";
    }
    laughs += "]>\n<playlist><trackList><track><location>&l9;</location></track></trackList>"
              "</playlist>\n";
    QTest::newRow("entities that grow beyond bounds")
        << laughs
        << "its XML is broken at line 14: Entity expands to more characters than the entity "
           "expansion limit.";
}

void ForeignPlaylistTest::xspfThatCannotBeReadSaysWhy() {
    QFETCH(QByteArray, text);
    QFETCH(QString, problem);
    const media::ForeignSongs songs = media::ParseXspf(text, "/l/");
    QCOMPARE(songs.problem, problem);
    QCOMPARE(songs.files, Paths{});
}

void ForeignPlaylistTest::otherProgramsListsAreReadAndNeverWritten_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("pls") << "Radio.pls" << kPls;
    QTest::newRow("xspf") << "Mix.xspf" << kXspf;
    QTest::newRow("xspf named .m3u") << "Mix.m3u" << kXspf;
}

void ForeignPlaylistTest::otherProgramsListsAreReadAndNeverWritten() {
    QFETCH(QString, name);
    QFETCH(QByteArray, text);
    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QVERIFY(fixtures::writeBytes(path, text));
    const QByteArray folder = QFile::encodeName(dir.path());
    const QSet<QByteArray> all{"/m/a.mp3", folder + "/Album/b.flac", "/m/c d.ogg"};
    ScopedInteraction seam;
    QSet<QByteArray> first;
    {
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        QCOMPARE(list.Count(), 3);
        QCOMPARE(list.NativeFileName(1), folder + "/Album/b.flac");
        first = drawAll(list, 2);
    }
    QCOMPARE(fixtures::readBytes(path), text);
    QCOMPARE(filesIn(dir.path()), QStringList{name});
    const QString store = media::PlayedStoreFolder();
    QCOMPARE(filesIn(store).size(), 1);
    {
        // The flags came back from the store: the one song left is drawn next.
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        QCOMPARE(list.Played(0) + list.Played(1) + list.Played(2), 2);
        const QSet<QByteArray> next = drawAll(list, 1);
        QCOMPARE(first + next, all);
        QVERIFY(list.WriteFile(path)); // the flags, never the list
        QCOMPARE(list.Played(0) + list.Played(1) + list.Played(2), 3);
    }
    QCOMPARE(fixtures::readBytes(path), text);
    QCOMPARE(filesIn(dir.path()), QStringList{name});
    QCOMPARE(filesIn(store).size(), 1);
    const QByteArray kept = fixtures::readBytes(media::PlayedStoreFile(store, path));
    QCOMPARE(media::PlayedFlagsOf(kept).size(), 3);
    for (const QByteArray& song : all) {
        QCOMPARE(media::PlayedFlagsOf(kept).value(song, -1), qint16(1));
    }
    // Keyed by the list's path: the same list elsewhere starts afresh.
    const QString copy = dir.filePath("copy-" + name);
    QVERIFY(fixtures::writeBytes(copy, text));
    c_M3U other;
    QVERIFY(other.ReadFile(copy));
    QCOMPARE(other.Played(0) + other.Played(1) + other.Played(2), 0);
    QCOMPARE(seam->messages.size(), 0);
}

void ForeignPlaylistTest::listsLookedAtButNotPlayedLeaveNoTrace() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.pls");
    QVERIFY(fixtures::writeBytes(path, kPls));
    {
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        list.RandomizeList();
    }
    {
        c_M3U list;
        QVERIFY(list.ReadFile(path));
        list.ForgetFileName();
        list.NextUnplayedNative();
    }
    QVERIFY(!QFileInfo::exists(media::PlayedStoreFolder()));
    QCOMPARE(media::PlayedStoreFolder(), mData->path() + "/Played");
    QCOMPARE(fixtures::readBytes(path), kPls);
}

void ForeignPlaylistTest::aSaveUnderAnotherNameIsInTheProgramsForm() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Mix.xspf");
    QVERIFY(fixtures::writeBytes(path, kXspf));
    c_M3U list;
    QVERIFY(list.ReadFile(path));
    QVERIFY(list.WriteFile(dir.filePath("Mine.m3u")));
    QCOMPARE(fixtures::readBytes(dir.filePath("Mine.m3u")),
             "#EXTM3U\r\n#Quizotune:0\r\n/m/a.mp3\r\n#Quizotune:0\r\n" +
                 QFile::encodeName(dir.path()) + "/Album/b.flac\r\n#Quizotune:0\r\n/m/c d.ogg\r\n");
    QCOMPARE(fixtures::readBytes(path), kXspf);
}

void ForeignPlaylistTest::flagsThatCannotBeKeptAreReportedAndTheListStays() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Radio.pls");
    QVERIFY(fixtures::writeBytes(path, kPls));
    // A file where the store's folder would be: neither the folder nor the file can be made.
    QVERIFY(fixtures::writeBytes(media::PlayedStoreFolder(), "not a folder"));
    ScopedInteraction seam;
    c_M3U list;
    QVERIFY(list.ReadFile(path));
    drawAll(list, 1);
    QVERIFY(!list.WriteBack());
    QCOMPARE(seam->messages.size(), 1);
    QVERIFY2(seam->messages[0].text.startsWith(
                 "Error Writing Playlist file:" +
                 QFile::decodeName(media::PlayedStoreFile(media::PlayedStoreFolder(), path)) +
                 ":\r\n"),
             qPrintable(seam->messages[0].text));
    QCOMPARE(fixtures::readBytes(path), kPls);
    QCOMPARE(fixtures::readBytes(media::PlayedStoreFolder()), QByteArray("not a folder"));
    QCOMPARE(filesIn(dir.path()), QStringList{"Radio.pls"});
}

void ForeignPlaylistTest::aListOver64MBIsNotRead() {
    QTemporaryDir dir;
    for (const QByteArray& head : {kPls, kXspf}) {
        const QString path = dir.filePath("huge");
        QVERIFY(fixtures::writeBytes(path, head));
        QVERIFY(::truncate(QFile::encodeName(path).constData(), (qint64(64) << 20) + 1) == 0);
        ScopedInteraction seam;
        c_M3U list;
        QVERIFY(!list.ReadFile(path));
        QCOMPARE(list.Count(), 0);
        QCOMPARE(c_M3U::RefusalMessage(path),
                 "Error Reading Playlist file:" + path + ":\r\nit is too large");
    }
}

QTEST_GUILESS_MAIN(ForeignPlaylistTest)
#include "test_foreignplaylist.moc"
