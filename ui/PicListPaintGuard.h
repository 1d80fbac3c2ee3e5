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
        : mDone(std::move(done)), mRefresh(std::move(refresh)) {}

    bool Busy() const { return mDepth > 0; }

    template <typename Paint> void Run(Paint&& paint) {
        ++mDepth;
        paint();
        End();
    }

    // Paints now, or, while a step runs, asks for a refresh after it and returns false.
    template <typename Paint> bool RunOrRefreshLater(Paint&& paint) {
        if (Busy()) {
            mRefreshAsked = true;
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
        mHeldInput.push_back(std::move(input));
        return true;
    }

private:
    void End() {
        if (--mDepth > 0) {
            return;
        }
        mDone();
        if (mFlushing) {
            return; // the loop below is already running further up the stack
        }
        mFlushing = true;
        while (mRefreshAsked || !mHeldInput.empty()) {
            if (mRefreshAsked) {
                mRefreshAsked = false;
                mRefresh();
            } else {
                const std::function<void()> input = std::move(mHeldInput.front());
                mHeldInput.erase(mHeldInput.begin());
                input();
            }
        }
        mFlushing = false;
    }

    std::function<void()> mDone;
    std::function<void()> mRefresh;
    int mDepth = 0;
    bool mRefreshAsked = false;
    bool mFlushing = false;
    std::vector<std::function<void()>> mHeldInput;
};

} // namespace ui::piclist
