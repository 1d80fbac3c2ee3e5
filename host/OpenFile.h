#pragma once

#include <QByteArray>

namespace host {

// Opens a file for reading by its path bytes without waiting in open() for a writer when it
// is a FIFO (a song or playlist name can point at one); the descriptor comes back blocking,
// so reads behave as usual. Folders are refused, and with RegularOnly anything that is not a
// regular file (a FIFO, a device) too. The descriptor, or -1.
int OpenForReading(const QByteArray& path, bool regularOnly);

} // namespace host
