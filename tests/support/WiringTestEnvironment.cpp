// Installs the program's wiring once per test program, as the program's entry does before the
// start-up runs, so the start-up reaches the real chooser, wizard and stored database location.
#include "wiring/ArdvelsWiring.h"

#include <gtest/gtest.h>

namespace {

class WiringTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override { ArdvelsWiring::Install(); }
};

[[maybe_unused]] const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new WiringTestEnvironment);

} // namespace
