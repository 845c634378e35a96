#pragma once
// The set-up of a Qt Quick Test main whose QML reaches the application state: a
// container of the real providers (with `overrides`, and on the providers' fakes
// when asked: a database in memory, fake core queries, a hand-driven clock) is
// installed into the QML facade before the first engine and taken out after the
// last test.
#include "qml_test_setup.h"

#include "providers/state/container.h"

#include <memory>
#include <vector>

namespace quorvel::providers::testing {
struct Harness;
}

namespace quorvel::testing {

class StateQmlTestSetup : public QmlTestSetup
{
public:
    enum class Services { real, fakes };

    explicit StateQmlTestSetup(std::vector<state::Override> overrides = {}, Services services = Services::real);
    ~StateQmlTestSetup() override;

    /// Exists from prepareState() until after tearDownState().
    [[nodiscard]] state::Container &container() const { return *m_container; }

protected:
    /// The container is installed: register actions, make probes, expose them.
    virtual void prepareState(state::Container &container) { Q_UNUSED(container) }
    /// Before the facade lets go of the container: drop what holds on to it.
    virtual void tearDownState() {}

private:
    void prepare() final;
    void tearDown() final;

    std::vector<state::Override> m_overrides;
    std::unique_ptr<providers::testing::Harness> m_harness;
    std::unique_ptr<state::Container> m_container;
};

} // namespace quorvel::testing
