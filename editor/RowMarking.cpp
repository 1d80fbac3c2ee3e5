#include "editor/RowMarking.h"

#include <algorithm>

namespace editor {

bool RowMarking::IsMarked(int line) const {
    return line >= 0 && line < int(mMarked.size()) && mMarked[size_t(line)];
}

bool RowMarking::AnyMarked() const {
    return std::find(mMarked.begin(), mMarked.end(), true) != mMarked.end();
}

void RowMarking::Grow(int lineCount) {
    mMarked.resize(size_t(lineCount) + 1, false);
}

void RowMarking::Clear(int lineCount) {
    mMarked.assign(size_t(lineCount) + 1, false);
}

void RowMarking::Restart(int lineCount) {
    mLastSelected = -1;
    Clear(lineCount);
}

void RowMarking::MarkRange(int from, int to) {
    const int step = to > from ? 1 : -1;
    for (int i = from;; i += step) {
        if (i >= 0 && i < int(mMarked.size())) {
            mMarked[size_t(i)] = true;
        }
        if (i == to) {
            break;
        }
    }
}

bool RowMarking::Mark(int line, HeldKeys keys, int lineCount) {
    if (line == mLastSelected || mLastSelected == -1) {
        return false;
    }
    if (keys.shift && !keys.ctrl) {
        Clear(lineCount);
        MarkRange(mLastSelected, line);
        return true;
    }
    if (!keys.shift && !keys.ctrl) {
        const bool anyMarked = AnyMarked();
        Clear(lineCount);
        return anyMarked;
    }
    MarkRange(mLastSelected, keys.shift ? line : mLastSelected);
    return true;
}

RowMarking::Removal RowMarking::TakeRemoval(int selected, int lineCount) {
    Removal removal;
    for (int i = lineCount - 1; i >= 0; --i) {
        if (IsMarked(i) || i == selected) {
            removal.lines.push_back(i);
            if (i < int(mMarked.size())) {
                mMarked[size_t(i)] = false;
            }
        }
    }
    const int left = lineCount - int(removal.lines.size());
    removal.selectedAfter = std::max(0, std::min(selected, left - 1));
    return removal;
}

} // namespace editor
