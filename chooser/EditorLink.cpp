/*
 * Keeps one runner for the whole process: linking another replaces it, and an empty one unlinks
 * the editor.
 */
#include "chooser/EditorLink.h"

namespace chooser {

namespace {

EditorRunner& linkedEditor() {
    static EditorRunner runner;
    return runner;
}

} // namespace

void SetEditorRunner(EditorRunner runner) {
    linkedEditor() = std::move(runner);
}

bool RunEditorToPlay() {
    const EditorRunner& runner = linkedEditor();
    return runner ? runner() : false;
}

} // namespace chooser
