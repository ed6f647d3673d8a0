// ReadingFlow: Qt's own relations keep the numbers AT-SPI gives them when a reading-flow part's
// relations are answered in front of Qt's bridge (a label is what the object is "labelled by").
// The flow itself is read by a reader in tests/e2e (e2e_accessibility, e2e_screen_reader).

#include "platform/ReadingFlow.h"

#include <gtest/gtest.h>

namespace {

TEST(ReadingFlow, QtsRelationsKeepTheirAtSpiNumbers)
{
    // AT-SPI's AtspiRelationType: LABEL_FOR 1, LABELLED_BY 2, CONTROLLER_FOR 3, CONTROLLED_BY 4.
    struct Case
    {
        QAccessible::Relation relation;
        unsigned atSpi;
    };
    const Case cases[] = {
        {QAccessible::Label, 2},
        {QAccessible::Labelled, 1},
        {QAccessible::Controller, 4},
        {QAccessible::Controlled, 3},
        {QAccessible::Relation(QAccessible::Label | QAccessible::Controller), 0},
        {QAccessible::Relation(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadingFlow::AtSpiRelation(c.relation), c.atSpi) << int(c.relation);
}

} // namespace
