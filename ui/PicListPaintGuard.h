#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace ui::piclist {

// A list view paints in nested steps, and its own events (the owner's handlers of LinePrint,
// a timer tick) can ask for more while a step runs. The guard counts the steps; what is asked
// for meanwhile waits until the outermost step is done and then runs in order: one full
// refresh however often it was asked for, then every held-back input.
class PaintGuard {
public:
    // Done runs after every outermost step (the screen update), Refresh for a held-back refresh.
    PaintGuard(std::function<void()> done, std::function<void()> refresh)
        : m_done(std::move(done)), m_refresh(std::move(refresh)) {}

    bool Busy() const { return m_depth > 0; }

    template <typename Paint> void Run(Paint&& paint) {
        ++m_depth;
        paint();
        End();
    }

    // Paints now, or, while a step runs, asks for a refresh after it and returns false.
    template <typename Paint> bool RunOrRefreshLater(Paint&& paint) {
        if (Busy()) {
            m_refreshAsked = true;
            return false;
        }
        Run(std::forward<Paint>(paint));
        return true;
    }

    // Holds the input back while a step runs (true), else leaves it to the caller (false).
    bool HoldBack(std::function<void()> input) {
        if (!Busy()) {
            return false;
        }
        m_heldInput.push_back(std::move(input));
        return true;
    }

private:
    void End() {
        if (--m_depth > 0) {
            return;
        }
        m_done();
        if (m_flushing) {
            return; // the loop below is already running further up the stack
        }
        m_flushing = true;
        while (m_refreshAsked || !m_heldInput.empty()) {
            if (m_refreshAsked) {
                m_refreshAsked = false;
                m_refresh();
            } else {
                const std::function<void()> input = std::move(m_heldInput.front());
                m_heldInput.erase(m_heldInput.begin());
                input();
            }
        }
        m_flushing = false;
    }

    std::function<void()> m_done;
    std::function<void()> m_refresh;
    int m_depth = 0;
    bool m_refreshAsked = false;
    bool m_flushing = false;
    std::vector<std::function<void()>> m_heldInput;
};

} // namespace ui::piclist
