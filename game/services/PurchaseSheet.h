#pragma once
// The desktop store's purchase sheet, in place of the phone store's own dialog: a modal card over
// everything (its own canvas above the popups and toasts) with the product, its price, a line saying
// that the desktop sandbox charges nothing, and Buy and Cancel. Pressing either answers once and
// closes the sheet.
//
//   PurchaseSheet::Show(request, [](bool buy) { ... });   // platform::PurchaseSheetPresenter
//
// Widgets: "PurchaseSheet" (the canvas) with ".../Card/Title", ".../Card/Product", ".../Card/Price",
// ".../Card/Note" and the buttons "Buy" and "Cancel" (found by name in tests). Main thread.

#include "engine/core/ClassInfo.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/platform/InAppStore.h"

#include <functional>

namespace zorvo
{
class PurchaseSheet : public Component
{
    ZORVO_CLASS(PurchaseSheet, Component)

public:
    static constexpr const char* kObjectName = "PurchaseSheet";
    static constexpr int kSortingOrder = 45; // over the popups (and the toasts at 30)

    static void Show(const platform::PurchaseSheetRequest& request, std::function<void(bool buy)> answer);
    // The open sheet, or null.
    static PurchaseSheet* Current();

    void OnClickBuy() { Answer(true); }
    void OnClickCancel() { Answer(false); }

private:
    void Answer(bool buy);
    std::function<void(bool)> m_answer;
};
} // namespace zorvo
