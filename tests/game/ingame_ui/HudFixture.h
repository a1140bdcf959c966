#pragma once
// A heads-up display built as the game builds it, over an idle lane master of a chosen mode, with
// silent audio on the generated clips, preferences in memory and the data model; the tests raise
// the lane's (and the network's) events themselves.

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PreferencesStore.h"
#include "game/core/EffectSoundMgr.h"
#include "game/core/PrefsMgr.h"
#include "game/core/WyEventListener.h"
#include "game/data/ZorvoNetData.h"
#include "game/ingame_ui/HudBuilder.h"
#include "game/ingame_ui/ZorvoUIPlay.h"
#include "game/match/ZorvoLaneMaster.h"
#include "tests/support/RuntimeFixture.h"

#include <memory>
#include <string>

namespace zorvo::test
{
class HudTest : public RuntimeTest
{
protected:
    void SetUp() override
    {
        RuntimeTest::SetUp();
        PrefsMgr::UseStore(nullptr);
        audio::AudioOptions options;
        options.backend = audio::AudioOptions::Backend::Silent;
        options.assetRoots = {ZORVO_BUILD_ASSETS};
        audio = std::make_unique<audio::AudioSystem>(options);
        runtime->AddHook(FramePoint::BeginFrame,
                         [this] { audio->Update(runtime->GetClock().UnscaledDeltaTime()); });
        data = SceneObject::Create("NetData")->AddComponent<ZorvoNetData>();
        data->profile.name = "Ana";
        data->profileRival.name = "Bo";
        lane = SceneObject::Create("LaneMaster")->AddComponent<ZorvoLaneMaster>();
        // Only its mode, frames and state are read: it stays asleep, so setting them runs nothing.
        lane->GetSceneObject().SetActive(false);
        ZorvoLaneMaster::Static = lane;
        Play(ZorvoLaneMaster::Mode::TRAIN, 10);
        hud = HudBuilder::Build();
        Step();
    }
    void TearDown() override
    {
        RuntimeTest::TearDown();
        ZorvoLaneMaster::Static = nullptr;
        audio.reset();
    }
    // The lane's mode and frames, and the start of its game.
    void Play(ZorvoLaneMaster::Mode mode, int frames, bool deathMatch = false)
    {
        lane->SetGameMode(mode);
        lane->SetTotalFrame(frames);
        lane->IsDeathMatchMode = deathMatch;
    }
    void Raise(std::string_view name, const ValueList& args = {}) { WyEventListener::Broadcast(name, args); }
    // Seconds of 0.02 s frames.
    void Run(float seconds) { Step(static_cast<int>(seconds / 0.02f + 0.5f)); }
    bool Shown(const char* path) const
    {
        const SceneObject* o = Canvas().Find(path);
        return o && o->ActiveInHierarchy();
    }
    SceneObject& Canvas() const { return hud->GetSceneObject(); }
    bool TickTockPlays() const
    {
        const EffectSoundMgr& fx = EffectSoundMgr::Instance();
        const audio::ClipPtr& clip = fx.GetAudioSource().GetClip();
        return fx.GetAudioSource().IsPlaying() && clip && clip->GetName().ends_with("TICK_TOCK");
    }

    std::unique_ptr<audio::AudioSystem> audio;
    ZorvoNetData* data = nullptr;
    ZorvoLaneMaster* lane = nullptr;
    ZorvoUIPlay* hud = nullptr;
};
} // namespace zorvo::test
