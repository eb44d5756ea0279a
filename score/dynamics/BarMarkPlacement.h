#pragma once

#include <QString>

#include <functional>

class CMPoint;
class CScBar;
class CScObject;
class QPoint;

// The placement of a bar-level mark (a dynamic, a technique text, a pedal mark) from a palette: the template
// hangs from the page while the pointer carries it, and a click copies it into the bar under the pointer.
namespace BarMarkPlacement {

// Which bar a mark clicked high above a staff belongs to.
enum class Owner
{
    kBarUnderClick,
    // A dynamic more than about five line spaces above the bottom line: the staff above.
    kDynamicRule,
    // A pedal mark nine half line spaces or more above the bottom line: the staff above.
    kPedalRule,
    // Words half a line space or more below the bottom line: the next visible staff below.
    kStaffBelowRule,
};

// The bar of the visible staff above a bar's staff (in the system, else the last one of an earlier system
// on the page) under the same point; the point moves into that bar's frame. The bar itself when there is
// no staff above or no bar of it under the point.
CScBar* BarOfStaffAbove(CScBar* bar, CMPoint* local);
// The bar nearest the same point in the next visible staff below a bar's staff (in the system, else the first
// one of a later system on the page); the point moves into that bar's frame. The bar itself when no staff
// lies below.
CScBar* BarOfStaffBelow(CScBar* bar, CMPoint* local);
// The owner of a mark clicked at a point of a bar's frame (the point may move into the owner's frame).
CScBar* OwnerBar(CScBar* bar, CMPoint* local, Owner rule);
// The same for a point as the view hands it on.
CScBar* OwnerBar(CScBar* bar, QPoint* point, Owner rule);
// Hands a drop found in a bar (point local to it) on to the bar the mark's rule of ownership gives.
void HandDropToOwner(CScObject** found, CMPoint* local, Owner rule);

// The beat grid of a bar that lasts a duration under a time signature's numerator: a quarter of the bar
// below 2 beats, half a beat for 2 and 3 beats (2 and 3 become 4 and 6), one beat from 4 on.
int BeatGrid(int duration, int numerator);

// How a click beside every bar is answered: most marks refuse it with a warning; a marker that only tells how
// it is placed shows an information box.
enum class Notice
{
    kWarning,
    kInformation,
};

// Copies the template into the bar under the click at the clicked point, as one undoable "MgCr" step, and
// answers the copy. A click that meets no bar makes nothing and shows the message through the editor host.
// The owner rule may give the click to the staff above; a placement, when given, sets the template's
// place in its bar from the point in the bar's frame before it is copied. The step is named "Create" unless
// a kind gives its own name.
CScObject* PlaceAtPoint(CScObject* pattern, QPoint* point, const QString& outsideWarning,
                        Owner rule = Owner::kBarUnderClick,
                        const std::function<void(CScBar*, CMPoint*)>& place = nullptr,
                        const QString& stepName = QString(), Notice notice = Notice::kWarning);

// The undo names of a point symbol's placement by a click and of its move by a drag, by its class: each kind
// of mark names its own step ("Place Dynamic", "Move Guitar Symbol"). Empty for a class without its own name.
QString CreateStepName(const CScObject* symbol);
QString MoveStepName(const CScObject* symbol);

// Opens the in-place entry of a dynamic or a technique text over the view the score is edited in, at the
// mark's place; false for a mark that hangs in no bar of a score.
bool OpenEntry(CScObject* mark);

} // namespace BarMarkPlacement
