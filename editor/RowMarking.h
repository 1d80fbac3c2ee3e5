#pragma once

#include <vector>

// The rows the editor marks for removal (drawn in red) and the selection they are marked from,
// apart from the list that shows them. Marks are kept by line number.
namespace editor {

// The keys held while the selection moved, as the list reports them.
struct HeldKeys {
    bool shift = false;
    bool ctrl = false;
};

class RowMarking {
public:
    bool IsMarked(int line) const;
    bool AnyMarked() const;
    // The line selected before the current move; -1 before the first one of a list.
    int LastSelected() const { return mLastSelected; }

    // The list holds LineCount rows: new rows come unmarked, the marks of the others stay.
    void Grow(int lineCount);
    // No row of a list of LineCount rows is marked.
    void Clear(int lineCount);
    // A new list: nothing marked, and no selection to mark a range from.
    void Restart(int lineCount);

    // The selection of a list of LineCount rows moved to Line with Keys held. From the last
    // selected line:
    // - Shift marks the range to Line alone;
    // - Ctrl adds the line left behind to the marks;
    // - Shift and Ctrl add the range to Line to the marks;
    // - neither clears the marks.
    // Nothing changes when Line is the last selected one or there was none. True when the list
    // must be redrawn: marks were set, or a plain move cleared some.
    bool Mark(int line, HeldKeys keys, int lineCount);
    // The selection stands on Line: the next move marks from it.
    void SetLastSelected(int line) { mLastSelected = line; }

    struct Removal {
        std::vector<int> lines; // from the last down, so each index holds while the ones after go
        int selectedAfter = 0;  // the same line number, or the last row when the rows from it went
    };
    // What Remove takes from a list of LineCount rows: every marked row and the selected one.
    // Their marks go with them.
    Removal TakeRemoval(int selected, int lineCount);

private:
    void MarkRange(int from, int to);

    std::vector<bool> mMarked; // one entry for every row and one more
    int mLastSelected = -1;
};

} // namespace editor
