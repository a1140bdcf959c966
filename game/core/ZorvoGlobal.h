#pragma once
// The persistent app object: kept across scene loads, one instance in Static() (a second one in a
// newly loaded scene removes itself). It holds the default balls and formats numbers with thousands
// separators. In developer builds only, releasing F10 goes back to the title.
//
// Main thread only.

#include "engine/core/Component.h"

#include <array>
#include <functional>
#include <string>

namespace zorvo
{
class ZorvoGlobal : public Component
{
    ZORVO_CLASS(ZorvoGlobal, Component)

public:
    ~ZorvoGlobal() override;

    static ZorvoGlobal* Static();

    std::string templateManager; // template paths, scene data; not read
    std::string templateNet;
    std::array<int, 3> arrayDefaultBowl{10001, 10002, 10003};
    int defaultBowlEquiped = 10001;

    // A long with a comma between groups of three digits; values below 1000 (every negative value
    // included) as plain digits.
    static std::string SeperateText3UnitByComma(long long inDigit);

    // How the developer key goes back to the title; the scene flow installs its transition here.
    static void SetGoBackToTitle(std::function<void()> goBackToTitle);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};
} // namespace zorvo
