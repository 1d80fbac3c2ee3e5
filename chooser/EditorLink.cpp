#include "chooser/EditorLink.h"

namespace chooser {

namespace {

EditorRunner& LinkedEditor() {
    static EditorRunner runner;
    return runner;
}

} // namespace

void SetEditorRunner(EditorRunner runner) {
    LinkedEditor() = std::move(runner);
}

bool RunEditorToPlay() {
    const EditorRunner& runner = LinkedEditor();
    return runner ? runner() : false;
}

} // namespace chooser
