#pragma once

#include <array>
#include <cstdint>

#include "platform/core/math.h"
#include "platform/input/screen.h"
#include "platform/scene/component.h"
#include "platform/scene/fields.h"
#include "platform/ui/rect_transform.h"

// Keeps a UI panel inside the display's safe area by setting its anchors to the safe area as
// fractions of the screen, whenever the safe area, the screen size or the orientation changes.
class SafeArea : public platform::Component {
public:
    enum class SimDevice : std::int32_t {
        None = 0,
        iPhoneX = 1,
        iPhoneXsMax = 2,
        Pixel3XL_LSL = 3,
        Pixel3XL_LSR = 4
    };
    // The orientation before the first fit: none yet, so the first check always fits.
    enum class FitOrientation { AutoRotation = 5, Portrait = 0, Landscape = 1 };

    static inline SimDevice Sim = SimDevice::None;
    std::array<platform::Rect, 2> NSA_iPhoneX{
        {{0, 0.04187192f, 1, 0.9039409f}, {0.054187194f, 0.056f, 0.89162564f, 0.944f}}};
    std::array<platform::Rect, 2> NSA_iPhoneXsMax{
        {{0, 0.03794643f, 1, 0.9129464f}, {0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f}}};
    std::array<platform::Rect, 2> NSA_Pixel3XL_LSL{
        {{0, 0, 1, 0.94222975f}, {0, 0, 0.94222975f, 1}}};
    std::array<platform::Rect, 2> NSA_Pixel3XL_LSR{
        {{0, 0, 1, 0.94222975f}, {0.05777027f, 0, 0.94222975f, 1}}};
    platform::Ref<platform::RectTransform> Panel;
    platform::Rect LastSafeArea{0, 0, 0, 0};
    int LastScreenWidth = 0;
    int LastScreenHeight = 0;
    FitOrientation LastOrientation = FitOrientation::AutoRotation;
    bool ConformX = true;
    bool ConformY = true;
    bool Logging = false;

    static void describe(platform::Fields<SafeArea>& f);

    void Refresh();
    platform::Rect GetSafeArea() const;
    void ApplySafeArea(platform::Rect r);

protected:
    void awake() override;
    void update() override;
};
