/*
 * Assembles a popup from kit widgets: a root with the clips, and under it a shadow and a panel
 * holding the title band, body and footer. The root is inactive during assembly and switched on at
 * the end. Callers then fill the body and add footer buttons through the returned pointers. The
 * dim background is a sibling of the popup with its own fade, so it has to be faded out
 * separately.
 */
#include "game/core/ui/PopupFrame.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Image.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimation.h"

#include <memory>

namespace zorvo::kit
{
namespace
{
// A band along the top of the parent, full width.
Place TopBand(float height)
{
    // The anchors span the parent's top edge, so a width delta of 0 means full width, and the top
    // pivot makes the height extend downwards.
    return Place{glm::vec2(0.0f, 1.0f), glm::vec2(1.0f, 1.0f), glm::vec2(0.5f, 1.0f), glm::vec2(0.0f),
                 glm::vec2(0.0f, height)};
}

// The same band along the bottom edge; its bottom pivot makes the height extend upwards.
Place BottomBand(float height)
{
    return Place{glm::vec2(0.0f, 0.0f), glm::vec2(1.0f, 0.0f), glm::vec2(0.5f, 0.0f), glm::vec2(0.0f),
                 glm::vec2(0.0f, height)};
}
} // namespace

PopupFrame MakePopupFrame(SceneObject& parent, std::string name, glm::vec2 size, std::string title,
                          bool closeButton)
{
    const UiTheme& theme = Theme();
    PopupFrame popup;
    popup.root = Widget(parent, std::move(name), Place::Center(size));
    popup.root->SetActive(false); // the clips are in place before it first shows
    popup.animation = popup.root->AddComponent<ui::UIAnimation>();
    // Real time: a popup shown over a frozen game (time scale 0) still appears and goes.
    popup.animation->SetUnscaled(true);
    ui::AddAppearClips(*popup.animation, 0.25f);

    // Negative insets push the shadow 6 units past each side and 16 below the panel, while the top
    // is pulled in by 4. It is created before the frame so that it lies behind it.
    SceneObject* shadow = Widget(*popup.root, "Shadow", Place::Fill(-6.0f, -6.0f, 4.0f, -16.0f));
    RoundedImage(*shadow, theme.shadow)->SetRaycastTarget(false);
    SceneObject* frame = Panel(*popup.root, "Frame", Place::Fill(), theme.panel);

    SceneObject* header = Widget(*frame, "Header", TopBand(theme.headerHeight));
    RoundedImage(*header, theme.header)->SetRaycastTarget(false);
    // Square the band's lower corners and draw its shaded lower edge.
    SceneObject* base = Widget(*header, "Base", BottomBand(34.0f));
    base->AddComponent<ui::Image>()->SetColor(theme.header);
    base->GetComponent<ui::Image>()->SetRaycastTarget(false);
    SceneObject* edge = Widget(*header, "Edge", BottomBand(8.0f));
    edge->AddComponent<ui::Image>()->SetColor(theme.headerShade);
    edge->GetComponent<ui::Image>()->SetRaycastTarget(false);
    // The close button reaches 22 + 84 = 106 units in from the right, so an inset of 110 clears
    // it. The equal inset on the left keeps the title centred in the band.
    popup.title =
        Label(*header, "Title", std::move(title), TextRole::Title, Place::Fill(110.0f, 110.0f, 0.0f, 8.0f));

    if (closeButton)
    {
        SceneObject* close = Widget(*header, "Close", Place::Right(glm::vec2(84.0f), 22.0f));
        // Raised 4 units to line up with the title, whose bottom inset of 8 moves its centre up by
        // the same 4.
        close->GetTransform().SetLocalPosition(close->GetTransform().GetLocalPosition() + glm::vec3(0, 4, 0));
        ui::Image* disc = close->AddComponent<ui::Image>();
        disc->SetTexture(DiscPicture());
        disc->SetColor(theme.headerShade);
        popup.closeButton = close->AddComponent<ui::Button>();
        ui::Text* cross = Label(*close, "Label", "\xE2\x9C\x95", TextRole::Caption, Place::Fill());
        cross->SetFontSize(40);
        cross->ClearEffects();
    }

    // With a header of 120 and padding of 40 the body starts 120 + 30 = 150 units below the top,
    // and it ends where the footer begins.
    popup.body = Widget(*frame, "Body",
                        Place::Fill(theme.padding, theme.padding, theme.headerHeight + theme.padding * 0.75f,
                                    theme.footerHeight));
    popup.footer = Widget(*frame, "Footer", BottomBand(theme.footerHeight));
    auto* row = popup.footer->AddComponent<ui::HorizontalLayoutGroup>();
    row->spacing = theme.gap * 1.5f;
    row->childAlignment = ui::TextAnchor::MiddleCenter;
    row->padding = ui::Padding{theme.padding, theme.padding, 8.0f, 8.0f};
    // Under an inactive parent, as in the message box, the popup still stays hidden until that
    // parent is switched on.
    popup.root->SetActive(true);
    return popup;
}

ui::Button* AddFooterButton(PopupFrame& popup, std::string name, std::string caption, ButtonRole role,
                            float width)
{
    // The footer's layout group positions the button, so this placement matters for its size.
    return MakeButton(*popup.footer, std::move(name), std::move(caption), role,
                      Place::Center(glm::vec2(width, Theme().buttonHeight)));
}

SceneObject* AddDimBackground(SceneObject& popup, render::Color color)
{
    SceneObject* parent = popup.GetParent();
    SceneObject* background = ui::CreateWidget("PopupBackground", parent);
    ui::RectOf(*background).Stretch();
    // The pixel holds the colour with its own alpha, so the fade can run from 0 to 1 whatever that
    // alpha is.
    auto pixel = std::make_shared<render::Image>(1, 1);
    pixel->SetPixel(0, 0, color);
    ui::Image* image = background->AddComponent<ui::Image>();
    image->SetTexture(std::move(pixel));
    image->SetRenderAlpha(0.0f);
    image->CrossFadeAlpha(1.0f, kDimFadeIn, true);
    // Taking the popup's index moves the popup up by one: with the popup at 3, the background
    // becomes 3 and the popup 4, so it draws on top. Without a parent there is no order to set.
    if (parent)
        background->SetSiblingIndex(popup.GetSiblingIndex());
    return background;
}

void FadeOutDimBackground(SceneObject& background)
{
    // Only the image's alpha changes; the object itself stays active and in place.
    if (ui::Image* image = background.GetComponent<ui::Image>())
        image->CrossFadeAlpha(0.0f, kDimFadeOut, true);
}
} // namespace zorvo::kit
