#pragma once
// The lobby's main-screen panel: the player's name, stars and rank, picture and country flag, and
// the buttons for training, the game against the computer rival and the stage carousel (each
// optional). It keeps the player's picture and flag for the other screens (GetProfileSprite,
// GetMyFlagSprite), and turns the server's lists of completed achievements and missions into top
// toasts, one message per entry ("<name> complete!").
//
// The flag is the packaged one of the current country; a country code that is not two letters is
// taken as the default country's ("US") before it names a resource, and a country without a flag
// shows the default country's. Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/core/ZorvoResourceManager.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvo
{
namespace ui
{
class Button;
class Image;
class Text;
} // namespace ui

class ZorvoUIMain : public Component
{
    ZORVO_CLASS(ZorvoUIMain, Component)

public:
    static constexpr int kTextComplete = 10063;
    static constexpr float kFlagDelay = 0.5f;

    Handle<ui::Text> textName, textStar, textRank;
    Handle<ui::Image> imagePicture, imageFlag;
    Handle<ui::Button> buttonTRAIN, buttonPVsAI, buttonPlay;

    static const ZorvoSprite& GetProfileSprite() { return m_PictureSprite; }
    static const ZorvoSprite& GetMyFlagSprite() { return m_FlagSprite; }
    // Two ASCII letters, upper-cased; anything else is the default country's code.
    static std::string CountryCodeOrDefault(std::string_view code);
    // The toast texts of a list of completed entries: the string named by the table's "name" (with
    // the count when "name_arg" is 1), a blank and string 10063.
    static std::vector<std::string> CompletionMessages(bool achievements,
                                                       const std::vector<std::pair<int, int>>& entries);

    void SetMyFlag();
    void Refresh();

    // looked up by name: keep as written
    void EVENT_REFRESH_PLAYER_INFO();
    void EVENT_NET_USER_ACHIEVEMENT_COMPLETE_LIST(const Value& list);
    void EVENT_NET_USER_MISSION_COMPLETE_LIST(const Value& list);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Routine FlagLater();
    static inline ZorvoSprite m_PictureSprite, m_FlagSprite;
};
} // namespace zorvo
