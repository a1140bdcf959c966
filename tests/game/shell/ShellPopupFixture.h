#pragma once
// The shell's popups as the game builds them, opened through the popup manager, with the packaged
// string table for their texts.

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/core/PrefsMgr.h"
#include "game/data/ZorvoTableManager.h"
#include "game/shell/BackButtonMgr.h"
#include "game/shell/PopupCtrl.h"
#include "game/shell/PopupMgr.h"
#include "game/shell/ShellPopups.h"
#include "tests/support/RuntimeFixture.h"

#include <string>

namespace zorvo::test
{
class ShellPopupTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        BackButtonMgr::instance.Reset();
        auto* tables = SceneObject::Create("Tables")->AddComponent<ZorvoTableManager>();
        tables->SetTableSource(ZORVO_TEST_ASSETS);
        tables->LoadAll();
        SceneObject::Create(PopupMgr::kCanvasName);
        mgr = SceneObject::Create("PopupMgr")->AddComponent<PopupMgr>();
        RegisterShellPopups(Runtime::Current(), *mgr);
        BackButtonMgr::Instance().Initialize();
    }
    void TearDown() override
    {
        Runtime::Current().GetClock().SetTimeScale(1.0f);
        RuntimeTest::TearDown();
    }
    // The packaged string table's text.
    static std::string Text(int id) { return ZorvoTableManager::Static->GetString(id); }
    // The popup on top of the back-key stack (null when none).
    static PopupCtrl* Top()
    {
        auto& stack = BackButtonMgr::Instance().m_stackPopupCtrl;
        return stack.empty() ? nullptr : stack.back().Get();
    }

    PopupMgr* mgr = nullptr;
};
} // namespace zorvo::test
