#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace media {

// Windows-1252, the code page ID3v1 tags were written in: Latin-1 apart from 0x80-0x9F, which
// hold ’ “ ” – — € and other typographic characters. The five bytes the code page leaves
// unused (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the control characters of the same number and
// are written back as those bytes, so every byte survives a read and a write.
QString FromWindows1252(QByteArrayView bytes);
// One byte per character; a character the code page lacks is written as "?".
QByteArray ToWindows1252(QStringView text);
// Whether every character has a byte of its own in the code page.
bool FitsWindows1252(QStringView text);

} // namespace media
