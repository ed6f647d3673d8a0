#pragma once

#include <QAccessible>

#include <utility>

class QAccessibleInterface;

// An accessible object that is one part of a text read in sequence, as the paragraphs of a
// document are: a screen reader that reads continuously ("say all") goes on from it to the part
// that follows, through the relations "flows to" and "flows from" of AT-SPI.
//
// Qt 6.4's relations stop at labels and controllers, and its AT-SPI bridge reports no other.
// ReadingFlow::Install puts a step in front of the bridge that answers a reader's request for
// the relations of such an object itself: Qt's own relations of it, and the flow; every other
// request goes to the bridge unchanged.
class ReadingFlowPart
{
public:
    virtual ~ReadingFlowPart() = default;

    // The parts read before and after this one (nullptr at either end). Asking may make them,
    // and may release this object when its owner keeps only so many: nothing of it is used
    // after the call.
    virtual std::pair<QAccessibleInterface*, QAccessibleInterface*> FlowNeighbours() const = 0;
};

namespace ReadingFlow {

// Puts the step in front of Qt's AT-SPI bridge once the bridge is connected to the
// accessibility bus: when the event loop next comes back, so that it is never done while the
// bridge is answering a request. Safe to call often; without a bridge (no reader, or a platform
// without AT-SPI) it does nothing, and a later call tries again.
void Install();

// AT-SPI's numbers for the relations Qt 6.4 has (0, AT-SPI's "no relation", for any other).
unsigned AtSpiRelation(QAccessible::Relation relation);

} // namespace ReadingFlow
