import QtQuick
import QtTest
import Quorvel.State
import Quorvel.State as QS

Item {
    id: root
    width: 200
    height: 200

    Component {
        id: watchComponent
        ProviderWatch {}
    }
    Component {
        id: listComponent
        ProviderListModel {}
    }
    Component {
        id: scopeComponent
        ProviderScope {
            property alias inner: innerWatch
            ProviderWatch {
                id: innerWatch
                provider: "proxyGroupProvider"
            }
        }
    }

    SignalSpy {
        id: spy
    }

    function makeWatch(tc, props) {
        const w = tc.createTemporaryObject(watchComponent, root, props)
        tc.verify(w !== null)
        return w
    }

    TestCase {
        name: "ProviderWatch"

        function test_value_and_change() {
            const w = makeWatch(this, { provider: "appSettingProvider" })
            compare(w.error, "")
            compare(w.value.autoLaunch, false)
            spy.target = w
            spy.signalName = "valueChanged"
            spy.clear()
            probe.setAutoLaunch(true)
            compare(spy.count, 1)
            compare(w.value.autoLaunch, true)
            // An equal value is no change.
            probe.setAutoLaunch(true)
            compare(spy.count, 1)
            probe.setAutoLaunch(false)
            compare(w.value.autoLaunch, false)
        }

        function test_patch_and_assign() {
            const w = makeWatch(this, { provider: "appSettingProvider" })
            const other = makeWatch(this, { provider: "appSettingProvider" })
            verify(w.patch({ locale: "de_DE", autoLaunch: true }))
            compare(probe.locale(), "de_DE")
            compare(probe.autoLaunch(), true)
            compare(other.value.locale, "de_DE")
            // Fields not named keep their value.
            compare(other.value.minimizeOnExit, true)
            verify(w.patch({ locale: null, autoLaunch: false }))
            compare(probe.locale(), "none")

            const id = makeWatch(this, { provider: "currentProfileIdProvider" })
            compare(id.value, null)
            // A 64-bit id keeps every digit: it crosses as text.
            verify(id.assign("9007199254740993"))
            compare(probe.currentProfileId(), "9007199254740993")
            compare(id.value, "9007199254740993")
            verify(id.assign(null))
            compare(id.value, null)
        }

        function test_bad_writes_throw() {
            const cases = [
                { provider: "appSettingProvider", write: w => w.patch({ noSuchField: 1 }), message: "noSuchField: no such field" },
                { provider: "appSettingProvider", write: w => w.patch({ autoLaunch: "yes" }), message: "autoLaunch: expected true or false" },
                { provider: "appSettingProvider", write: w => w.patch({ restoreStrategy: 99 }), message: "restoreStrategy: enumeration index out of range" },
                { provider: "currentProfileIdProvider", write: w => w.assign("twelve"), message: "value: expected an integer" },
                { provider: "isStartProvider", write: w => w.assign(true), message: "isStartProvider is computed and cannot be set" },
                { provider: "initProvider", write: w => w.patch({ a: 1 }), message: "initProvider does not hold a record" },
            ]
            for (const c of cases) {
                const w = makeWatch(this, { provider: c.provider })
                let thrown = ""
                try {
                    c.write(w)
                } catch (e) {
                    thrown = e.message
                }
                compare(thrown, c.message, c.provider)
            }
            compare(probe.autoLaunch(), false)
        }

        function test_errors() {
            const cases = [
                { props: { provider: "viewWidthProvider" }, error: "no window yet" },
                { props: { provider: "proxyGroupProvider" }, error: "Initialization proxyGroupProvider error" },
                { props: { provider: "noSuchProvider" }, error: "unknown provider: noSuchProvider" },
                { props: { provider: "loadingProvider" }, error: "arg: must not be null" },
                { props: { provider: "loadingProvider", arg: 999 }, error: "arg: enumeration index out of range" },
            ]
            for (const c of cases) {
                const w = makeWatch(this, c.props)
                compare(w.error, c.error, c.props.provider)
                compare(w.value, null, c.props.provider)
            }
        }

        function test_family_member() {
            const w = makeWatch(this, { provider: "isUpdatingProvider", arg: "profile_1" })
            compare(w.error, "")
            compare(w.value, false)
            const same = makeWatch(this, { provider: "isUpdatingProvider", arg: "profile_1" })
            const other = makeWatch(this, { provider: "isUpdatingProvider", arg: "profile_2" })
            verify(w.assign(true))
            compare(same.value, true)
            compare(other.value, false)
            w.arg = "profile_2"
            compare(w.value, false)
        }

        function test_disposal_after_the_watch_goes() {
            probe.collectGarbage()
            verify(!probe.exists("appSettingProvider"))
            const w = watchComponent.createObject(root, { provider: "appSettingProvider" })
            verify(probe.exists("appSettingProvider"))
            wait(0)
            // Watched: still alive after the event loop turned.
            verify(probe.exists("appSettingProvider"))
            w.destroy()
            tryVerify(() => !probe.exists("appSettingProvider"))
            // A keep-alive provider stays.
            const k = watchComponent.createObject(root, { provider: "windowSettingProvider" })
            k.destroy()
            wait(0)
            wait(0)
            verify(probe.exists("windowSettingProvider"))
        }
    }

    TestCase {
        name: "ProviderListModel"

        SignalSpy {
            id: resetSpy
            signalName: "modelReset"
        }

        function test_rows_come_one_by_one() {
            const model = createTemporaryObject(listComponent, root, { provider: "logsProvider" })
            compare(model.error, "")
            const start = model.count
            spy.target = model
            spy.signalName = "rowsInserted"
            spy.clear()
            resetSpy.target = model
            resetSpy.clear()
            probe.addLog("first")
            probe.addLog("second")
            compare(spy.count, 2)
            compare(spy.signalArguments[1][1], start + 1)
            compare(resetSpy.count, 0)
            compare(model.count, start + 2)
            compare(model.get(start + 1).payload, "second")
            compare(model.get(start).logLevel, 1)
            compare(model.get(model.count), null)
        }

        function test_roles_in_a_view() {
            const model = createTemporaryObject(listComponent, root, { provider: "logsProvider" })
            probe.addLog("shown")
            const view = createTemporaryQmlObject(
                "import QtQuick; ListView { width: 100; height: 400; delegate: Text { required property string payload; required property var modelData; text: payload + '|' + modelData.payload } }",
                root)
            view.model = model
            tryVerify(() => view.count === model.count)
            view.positionViewAtEnd()
            view.currentIndex = model.count - 1
            tryVerify(() => view.currentItem !== null)
            compare(view.currentItem.text, "shown|shown")
        }

        function test_not_a_list() {
            const model = createTemporaryObject(listComponent, root, { provider: "appSettingProvider" })
            compare(model.count, 0)
            compare(model.error, "appSettingProvider does not hold a list")
        }
    }

    TestCase {
        name: "ProviderScope"

        function test_override_inside_only() {
            const scope = createTemporaryObject(scopeComponent, root, {
                overrides: { proxyGroupProvider: { name: "Edited", type: 0 } }
            })
            compare(scope.error, "")
            compare(scope.inner.error, "")
            compare(scope.inner.value.name, "Edited")
            // Outside the scope the slot has no value.
            const outside = makeWatch(this, { provider: "proxyGroupProvider" })
            compare(outside.error, "Initialization proxyGroupProvider error")
            // Writes inside stay inside.
            verify(scope.inner.patch({ name: "Renamed" }))
            compare(scope.inner.value.name, "Renamed")
            compare(outside.value, null)
            // Providers the scope does not override come from the root.
            const rootValue = makeWatch(this, { provider: "appSettingProvider" })
            const scoped = makeWatch(this, { provider: "appSettingProvider", scope: scope })
            verify(rootValue.patch({ locale: "fr_FR" }))
            compare(scoped.value.locale, "fr_FR")
            verify(rootValue.patch({ locale: null }))
            // New overrides give a new container.
            scope.overrides = { proxyGroupProvider: { name: "Again" } }
            compare(scope.inner.value.name, "Again")
        }

        function test_bad_override() {
            const scope = createTemporaryObject(scopeComponent, root, {
                overrides: { proxyGroupProvider: { name: 5 } }
            })
            compare(scope.error, "proxyGroupProvider.name: expected a text")
            compare(scope.inner.error, "Initialization proxyGroupProvider error")
        }
    }

    TestCase {
        name: "StateSingleton"

        function test_providers() {
            verify(QS.State.providers.indexOf("appSettingProvider") >= 0)
            verify(QS.State.providers.indexOf("dataStoreProvider") < 0)
        }
    }
}
