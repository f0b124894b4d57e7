// The session's claim as one record that several fakes share, each fake one program of the
// session; the session's shown windows are titles, each minimised or not.
#pragma once

#include <map>

#include "platform/program_claim.h"

struct FakeSession {
    bool claimed = false;
    std::map<text::Text, bool> shownWindows;  // title -> minimised
    int broughtForward = 0;
};

class FakeProgramClaim final : public platform::ProgramClaim {
public:
    explicit FakeProgramClaim(FakeSession& session) : session_(session) {}
    ~FakeProgramClaim() override { release(); }

    bool held() const { return held_; }

    bool claim() override
    {
        if (!held_ && !session_.claimed) held_ = session_.claimed = true;
        return held_;
    }
    void release() override
    {
        if (held_) session_.claimed = false;
        held_ = false;
    }
    bool bringForward(const text::Text& windowTitle) override
    {
        const auto shown = session_.shownWindows.find(windowTitle);
        if (shown == session_.shownWindows.end()) return false;
        shown->second = false;
        ++session_.broughtForward;
        return true;
    }

private:
    FakeSession& session_;
    bool held_ = false;
};
