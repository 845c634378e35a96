#include "state_qml_test_setup.h"

#include "provider_fakes.h"
#include "providers/qml/facade.h"

namespace quorvel::testing {

StateQmlTestSetup::StateQmlTestSetup(std::vector<state::Override> overrides, Services services)
    : m_overrides(std::move(overrides)),
      m_harness(services == Services::fakes ? std::make_unique<providers::testing::Harness>() : nullptr)
{
}

StateQmlTestSetup::~StateQmlTestSetup() = default;

void StateQmlTestSetup::prepare()
{
    m_container = m_harness ? m_harness->make(std::move(m_overrides))
                            : std::make_unique<state::Container>(std::move(m_overrides));
    providers::qml::installContainer(m_container.get());
    prepareState(*m_container);
}

void StateQmlTestSetup::tearDown()
{
    providers::qml::resetFacade();
    tearDownState();
    m_container.reset();
}

} // namespace quorvel::testing
