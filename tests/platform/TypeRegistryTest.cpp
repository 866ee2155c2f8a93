// Component type names: each names one entry for the engine's whole life.
#include <gtest/gtest.h>

#include <stdexcept>

#include "EngineHarness.h"

namespace enginetest {
namespace {

using TypeNames = EngineTest;

// Components made from an entry point at it, so a second registration of its name may
// neither free it nor take the name over.
TEST_F(TypeNames, ASecondRegistrationOfANameIsRefusedAndTheFirstStays) {
    load("empty");
    const eng::TypeInfo* entry = engine().types().find("Probe");
    ASSERT_NE(entry, nullptr);
    eng::Component& made = scene().createObject("O").addComponent(*entry);

    try {
        engine().types().add<Asker>("Probe");
        ADD_FAILURE() << "the second registration was taken";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(),
                     "component type \"Probe\" is registered twice; the first registration stays");
    }

    EXPECT_EQ(engine().types().find("Probe"), entry);
    EXPECT_EQ(&made.type(), entry);
    EXPECT_EQ(made.type().name, "Probe");
    EXPECT_EQ(engine().types().find<Asker>()->name, "Asker") << "the refused entry left a trace";
    auto& fresh = scene().createObject("P").addComponent(*engine().types().find("Probe"));
    EXPECT_NE(dynamic_cast<Probe*>(&fresh), nullptr);
}

}  // namespace
}  // namespace enginetest
