// The interface's frames and furniture, in canvas units (1 pixel = 1 unit of the 270 x 480
// canvas): window panel and title bar, buttons, the grey cover of locked buttons, the
// on/off switch, the input box, the fuel gauge, the speech bubble and its astronaut, the
// loading doors and their steam, and the pointer arrows. Frames carry their nine-slice
// border; everything else is drawn at its size.
#pragma once

#include "assets/Art.h"

namespace floemark {

struct InterfaceArt {
    static constexpr int kCanvasWidth = 270;
    static constexpr int kCanvasHeight = 480;

    Art panel;           // nine-slice
    Art titleBar;        // nine-slice
    Art buttonNormal;    // nine-slice, sky blue
    Art buttonPressed;   // nine-slice, the face pushed down one unit
    Art buttonDisabled;  // nine-slice, grey
    Art buttonChosen;    // nine-slice, light green: the choice in force (the language)
    Art buttonPlain;     // nine-slice, near white: for buttons the game tints (booster buttons)
    Art lockedCover;     // nine-slice, translucent grey over a locked button
    Art toggleOff;       // the switch's background (knob left)
    Art toggleOn;        // drawn over it when on (knob right, green)
    Art inputField;      // nine-slice
    Art fuelGaugeFrame;  // nine-slice, clear inside
    Art fuelGaugeBar;    // nine-slice, near white so the gauge's colours tint it
    Art speechBubble;    // nine-slice
    Art speechTail;      // joins the bubble's lower left edge, pointing at the astronaut
    Art astronaut;       // portrait for the speech layer
    Art doorTop;         // 270 x 240, seam along its bottom edge
    Art doorBottom;      // 270 x 240, seam along its top edge
    Art steamPuff;
    Art pointerArrow;  // points down; turn it to point elsewhere
    Art dragArrow;     // up-and-down arrow beside a ship: drag here

    static InterfaceArt Build();
};

}  // namespace floemark
