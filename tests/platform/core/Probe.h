#pragma once
// A component that writes every lifecycle call into a shared journal, so tests
// can check the order of calls within and across frames.
#include "platform/core/Engine.h"

#include <string>
#include <vector>

struct Journal {
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void add(const std::string& s) { lines().push_back(s); }
    static void clear() { lines().clear(); }
    static std::string joined() {
        std::string s;
        for (const auto& l : lines()) s += (s.empty() ? "" : " ") + l;
        return s;
    }
};

class Probe : public lw::Component {
public:
    // Adding a component to an active object runs its create hook at once, so
    // the label has to be known before the component exists.
    static std::string& nextLabel() {
        static std::string l = "p";
        return l;
    }
    std::string label = nextLabel();
    int frames = 0;

    void onCreate() override { Journal::add(label + ".create"); }
    void onEnable() override { Journal::add(label + ".enable"); }
    void onFirstFrame() override { Journal::add(label + ".first"); }
    void onFrame() override {
        ++frames;
        Journal::add(label + ".frame");
    }
    void onLateFrame() override { Journal::add(label + ".late"); }
    void onDisable() override { Journal::add(label + ".disable"); }
    void onDestroy() override { Journal::add(label + ".destroy"); }
    void Ping() { Journal::add(label + ".ping"); }
    void Say(const std::string& what) { Journal::add(label + ".say:" + what); }

    static void declare(lw::TypeBuilder<Probe>& t);
};

// Journals only what a component without per-frame hooks can see.
class QuietProbe : public lw::Component {
public:
    std::string label = "q";
    void onCreate() override { Journal::add(label + ".create"); }
    void Ping() { Journal::add(label + ".ping"); }
    static void declare(lw::TypeBuilder<QuietProbe>& t);
};

inline Probe* addProbe(lw::Object* o, const std::string& label) {
    Probe::nextLabel() = label;
    auto* p = o->add<Probe>();
    Probe::nextLabel() = "p";
    return p;
}
