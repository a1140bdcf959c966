#include "game/match/MatchLobby.h"

#include "engine/core/SceneObject.h"
#include "engine/platform/Assets.h"
#include "game/core/MyGlobals.h"
#include "game/core/WyEventListener.h"
#include "game/core/WyShareObject.h"
#include "game/core/ZorvoResourceManager.h"
#include "game/data/ServerFixtures.h"
#include "game/data/ZorvoNetData.h"
#include "game/match/ZorvoGameMaster.h"
#include "game/match/ZorvoLaneMaster.h"

#include <string>

namespace zorvo
{
namespace
{
// Asks for a game (the lobby's button event) once every object has started, then goes.
class TrainingRequest : public Component
{
    ZORVO_CLASS(TrainingRequest, Component)

public:
    std::string button = "EVENT_UI_BUTTON_PLAY_TRANINING";

protected:
    void Update() override
    {
        WyEventListener::Broadcast(button);
        SceneObject::Destroy(&GetSceneObject());
    }
};
} // namespace
ZORVO_CLASS_INFO(TrainingRequest, )

ZorvoGameMaster* MatchLobby::Build()
{
    // Until the title's loading exists: the packaged server tables, for the balls' figures and the
    // stages' alleys.
    if (ZorvoNetData::Static == nullptr)
    {
        auto* data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        for (const auto& root : platform::Assets::Roots())
            if (std::filesystem::is_directory(root / "fixtures" / "server"))
            {
                SaveServerTables(*data, LoadServerFixtures(root / "fixtures" / "server", nullptr));
                break;
            }
    }
    if (WyShareObject::Get<ZorvoResourceManager>(ZorvoResourceManager::kRegistryKey) == nullptr)
        SceneObject::Create("ResourceManager")->AddComponent<ZorvoResourceManager>();
    auto* lane = SceneObject::Create("LaneMaster")->AddComponent<ZorvoLaneMaster>();
    auto* master = SceneObject::Create("GameMaster")->AddComponent<ZorvoGameMaster>();
    master->arrayGM.emplace_back(lane);
    return master;
}

ZorvoGameMaster* MatchLobby::StartTraining()
{
    return StartOffline("EVENT_UI_BUTTON_PLAY_TRANINING");
}

ZorvoGameMaster* MatchLobby::StartPractice()
{
    return StartOffline("EVENT_UI_BUTTON_PLAY_PVAI");
}

ZorvoGameMaster* MatchLobby::StartOffline(const char* button)
{
    ZorvoGameMaster* master = Build();
    // The first tour's alley. The lobby sends a player who has not bowled the tutorial there first;
    // without the lobby the player counts as past it.
    if (MyGlobals::TutorialStep <= 1)
        MyGlobals::TutorialStep = 2;
    ZorvoNetData::STAGE_INFO().SetSelectedStageID(10001);
    SceneObject::Create("TrainingRequest")->AddComponent<TrainingRequest>()->button = button;
    return master;
}
} // namespace zorvo
