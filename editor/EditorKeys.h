#pragma once

#include <Qt>

namespace editor {

// The editor's buttons a key can press.
enum class EditorButton { None, AddFile, AddDirectory, Remove, Edit, Play, Save, Load, Exit };

// Alt and a letter of the caption: F Add File, D Add Directory, R Remove, E Edit Title/Artist,
// P Play, S Save PlayList, L Load PlayList, X Exit Editor (or Play Game). Only with Alt, and
// not with Ctrl, so the letters stay the list's own (typing into its sub-header).
EditorButton ButtonForKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace editor
