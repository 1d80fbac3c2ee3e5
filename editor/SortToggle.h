#pragma once

// The order of the editor's header clicks: the first sorts ascending, the next descending, and
// so on, whichever column is clicked.
namespace editor {

class SortToggle {
public:
    // The list's sort mode for this click (0 ascending, 2 descending); the next click takes the
    // other.
    int Next() {
        const int mode = mDescending ? 2 : 0;
        mDescending = !mDescending;
        return mode;
    }

private:
    bool mDescending = false;
};

} // namespace editor
