// The ID3v1 reader on any file, and the title cleaning it and the file-name titles rely on:
// no field keeps a character CleanCrap removes, and a title made from a name is never blank.
#include "fuzz/FuzzFile.h"
#include "media/Id3Tag.h"
#include "media/SongPath.h"

namespace {

bool clean(const QString& text) {
    return !text.contains(u'\n') && !text.contains(u'\r') && !text.contains(QChar(0)) &&
           !text.contains(u'\\');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::InputFile file;
    file.write(data, size);
    c_ID3 tag;
    tag.Genre = QStringLiteral("Kept");
    FUZZ_CHECK(tag.GetIdTagNative(file.path()));
    for (const QString* field : {&tag.Title, &tag.Artist, &tag.Album, &tag.Comment, &tag.Genre}) {
        FUZZ_CHECK(clean(*field));
    }
    FUZZ_CHECK(tag.Year.size() <= 4);

    // The same bytes as a path, as a scan finds a name that is not UTF-8.
    const QString name =
        media::PathText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QString cleaned = c_ID3::CleanCrap(name);
    FUZZ_CHECK(clean(cleaned) && cleaned.size() <= name.size());
    const QString title = c_ID3::TitleFromFileName(name);
    FUZZ_CHECK(!title.isEmpty() && clean(title) && !title.contains(u'/'));
    FUZZ_CHECK(!title.startsWith(u' ') && !title.endsWith(u' ') && !title.contains(u'_'));
    return 0;
}
